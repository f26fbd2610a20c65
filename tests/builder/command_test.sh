#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# helpview-build as a command: where it writes, its statuses and messages,
# and that a failure never leaves a partial file under the output's name.
# usage: command_test.sh HELPVIEW_BUILD HELPVIEW_CHECK VERSION
set -u
build=$1 check=$2 version=$3
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run STATUS ARGS...: runs the builder, keeps stdout and stderr, checks the status.
run() {
  local want=$1
  shift
  "$build" "$@" >out 2>err
  local rc=$?
  [ "$rc" -eq "$want" ] || fail "helpview-build $*: status $rc (want $want): $(cat err)"
}
has() {  # FILE TEXT
  grep -qF -- "$2" "$1" || fail "$1 lacks '$2': $(cat "$1")"
}
clean() {  # FILE: helpview-check passes it with nothing to say
  local report
  report=$("$check" "$1")
  [ "$report" = "helpview-check: 1 file, 0 errors, 0 warnings" ] || fail "$1 is not clean: $report"
}

printf '# Notes\n\nSome text.\n\n## First\n\nMore.\n' > notes.md

run 0 notes.md
[ -f notes.hlp ] && clean notes.hlp || fail "notes.md did not give notes.hlp"
has err "notes.hlp: 2 screens, code page 437"
printf '# Caf\xc3\xa9 \xe6\x97\xa5\n' > cafe.markdown
run 0 cafe.markdown
clean cafe.hlp
has err "UTF-8 (it holds characters code page 437 lacks, the first U+65E5"
cp notes.md noext
run 0 noext
[ -f noext.hlp ] || fail "an input without an extension gives NAME.hlp"
run 0 -o - notes.md
cmp -s out notes.hlp || fail "-o - writes the same bytes to standard output"
run 0 --output=o2.hlp --title "Given title" --encoding=utf-8 notes.md
head -c 14 o2.hlp | cmp -s - <(printf '\xef\xbb\xbfGiven title') || fail "--title and --encoding utf-8"

# Never over the input, whatever names it.
cp notes.md same.hlp
run 2 same.hlp
has err "is the input"
ln -s notes.md link.md
run 2 -o notes.md link.md
cmp -s notes.md <(printf '# Notes\n\nSome text.\n\n## First\n\nMore.\n') || fail "the input was changed"
# Through a link to a file not yet there (and a link to that link), the file is made and the links stay.
ln -s made.hlp dangling.hlp && ln -s dangling.hlp dangling2.hlp
run 0 -o dangling2.hlp notes.md
[ -L dangling.hlp ] && [ -L dangling2.hlp ] && cmp -s made.hlp notes.hlp || fail "a dangling link was not written through"

# Faults in the input: status 1, nothing written.
printf '# T\n\nbad \xff\n' > bad.md
run 1 bad.md
has err "bad.md:3: error: byte FF is not UTF-8"
[ -e bad.hlp ] && fail "a failed build left bad.hlp"
printf '# T\n\n\xe2\x82\xac\n' > euro.md
run 1 --encoding cp437 euro.md
has err "euro.md:3: error: character U+20AC"
# A quoted character reaches the terminal only as one it shows: never a
# combining mark alone (U+06DB's bytes hold 0x9B, a C1 control), and in a
# locale that is not UTF-8 nothing above ASCII.
printf '# T\n\nArabic \xdb\x9b mark\n\n\xe2\x82\xac\n' > c1.md
LC_ALL=C.UTF-8 run 1 --encoding cp437 -o c1.hlp c1.md
has err "c1.md:3: error: character U+06DB has no"
has err "character U+20AC (€) has no"
LC_ALL=C run 1 --encoding cp437 -o c1.hlp c1.md
has err "character U+20AC (?) has no"
[ -z "$(LC_ALL=C tr -d '\000-\177' < err)" ] || fail "bytes above ASCII reached a C locale's terminal: $(od -c err)"
LC_ALL=C.UTF-8 run 0 -o c1.hlp c1.md
has err "the first U+06DB on line 3)"
printf 'old\r\n' > kept.hlp
run 1 -o kept.hlp --encoding cp437 euro.md
[ "$(cat kept.hlp)" = "$(printf 'old\r\n')" ] || fail "a failed build changed the existing output"

# Files that cannot be read or written, and wrong command lines: status 2.
run 2 missing.md
has err "missing.md: cannot read: No such file or directory"
mkdir dir.md
run 2 dir.md
has err "dir.md: cannot read: Is a directory"
# A full device: a node of our own where we may make one, so that a builder
# that wrongly replaces devices cannot take the system's /dev/full with it.
full=/dev/full
mknod full c 1 7 2>/dev/null && full=full
run 2 -o "$full" notes.md
has err "$full: cannot write: No space left on device"
[ -c "$full" ] || fail "$full is no longer a device"
run 2 -o no-such-folder/x.hlp notes.md
has err "no-such-folder/x.hlp: cannot write"
ls -A | grep -q '^\.x\.hlp' && fail "a temporary file was left behind"
# A signal that ends the build while the temporary exists takes it along,
# and the status is the signal's. SIGXFSZ comes from a file-size limit; the
# others are sent by strace as the file is synced, where strace may trace.
for i in $(seq 400); do echo "Paragraph $i with enough words to fill a line or two of text."; echo; done > big.md
sig_ignored() { echo $(( (0x$(awk '/^SigIgn/ {print $2}' /proc/$$/status) >> ($1 - 1)) & 1 )); }
ended_by() {  # NUMBER NAME: the last command's status $rc was the signal's, unless it was ignored here
  if [ "$(sig_ignored "$1")" -eq 0 ] && [ "$rc" -ne $((128 + $1)) ]; then fail "SIG$2: status $rc (want $((128 + $1)))"; fi
  ls -A | grep -q '^\.big\.hlp\.' && fail "SIG$2 left the temporary behind"
  rm -f .big.hlp.*
}
(ulimit -f 4; exec "$build" -o big.hlp big.md 2>err); rc=$?
ended_by 25 XFSZ
[ -e big.hlp ] && fail "a build over the size limit left big.hlp"
if strace -o /dev/null true 2>/dev/null; then
  for sig in 1:HUP 2:INT 15:TERM; do
    strace -qq -o /dev/null -e trace=fsync -e inject=fsync:signal="${sig#*:}" "$build" -o big.hlp big.md 2>err
    rc=$?
    ended_by "${sig%%:*}" "${sig#*:}"
  done
fi
mkdir locked && chmod 500 locked
if [ "$(id -u)" -ne 0 ]; then
  run 2 -o locked/x.hlp notes.md
  ls -A locked | grep -q . && fail "a file was left in the locked folder"
fi
run 2
has err "no input file"
run 2 --encoding latin1 notes.md
has err "unknown encoding latin1"
run 2 --bogus notes.md
has err "unknown option --bogus"
run 2 --title $'caf\xe9 latin1' notes.md
has err "--title: byte E9 is not UTF-8"
run 2 a.md b.md
has err "more than one input"
run 2 -o
has err "-o needs a file name"
printf 'x\033]0;owned\007.md' | xargs -0 -I{} "$build" {} 2>err >/dev/null
grep -q $'\033' err && fail "a name's escape reached standard error raw"

# A FIFO as input is read to its end; it needs -o, having no name to put .hlp on.
mkfifo fifo.md
# Each FIFO's other end gives up after a while, so that a failure cannot hang the test.
(timeout 10 cat notes.md > fifo.md &)
run 2 fifo.md
has err "not a regular file: give the output's name with -o"
(timeout 10 cat notes.md > fifo.md &)
run 0 -o from-fifo.hlp fifo.md
cmp -s from-fifo.hlp <("$build" -o - notes.md 2>/dev/null) || fail "a FIFO's input builds as the file does"
# A FIFO as output is written to, not replaced.
mkfifo out.fifo
(timeout 10 cat out.fifo > from-out-fifo &)
run 0 -o out.fifo notes.md
sleep 0.2
[ -p out.fifo ] || fail "the FIFO was replaced"
cmp -s from-out-fifo notes.hlp || fail "the FIFO got the help file"
# Standard input.
"$build" - < notes.md > stdin.hlp 2>err || fail "- reads standard input"
clean stdin.hlp

run 0 --help
has out "usage: helpview-build"
run 0 --version
has out "helpview-build $version"
"$build" --help > "$full" 2>/dev/null && fail "--help to a full device is status 0"

[ "$failures" -eq 0 ] && echo "helpview-build command: all passed"
exit $((failures > 0))
