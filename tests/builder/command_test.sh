#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# helpview-build as a command: where it writes, its statuses and messages,
# and that a failure never leaves a partial file under the output's name.
# usage: command_test.sh HELPVIEW_BUILD HELPVIEW_CHECK VERSION
set -u
build=$1 check=$2 version=$3
work=$(mktemp -d)
elsewhere=
trap 'chmod -R u+rwx "$work"; rm -rf "$work" ${elsewhere:+"$elsewhere"}' EXIT
cd "$work" || exit 1
# Another user's view, for folders that refuse us: root runs those rows as nobody.
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work"
  other=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  "${other[@]}" "$build" --version >/dev/null 2>&1 || other=()
else
  other=(env)
fi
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
# A relative link is read from its own folder, not from where the builder runs.
mkdir links && ln -s made-there.hlp links/dangling.hlp
run 0 -o links/dangling.hlp notes.md
[ -L links/dangling.hlp ] && cmp -s links/made-there.hlp notes.hlp && [ ! -e made-there.hlp ] ||
  fail "a relative dangling link in another folder was resolved from the working folder"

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
# Too large is said before anything is read or reserved; a device without end is not read.
truncate -s 100G sparse.md
run 2 -o sparse.hlp sparse.md
has err "sparse.md: cannot read: larger than 1024 MB"
run 2 -o zero.hlp /dev/zero
has err "/dev/zero: cannot read: a device, not a document"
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
# Replacing a file: the name holds the old file or the whole new one, with
# the old one's owner, group, mode, ACL and extended attributes, and
# nothing is left beside it.
mkdir replaced
old() { printf 'old\r\n' > "$1"; }
is_old() { [ "$(cat "$1")" = "$(printf 'old\r\n')" ]; }
only() {  # FOLDER NAME...: the folder holds these names and nothing else
  local folder=$1
  shift
  [ "$(ls -A "$folder" | sort)" = "$(printf '%s\n' "$@" | sort)" ] || fail "$folder holds: $(ls -A "$folder")"
}
old replaced/kept.hlp
chmod 600 replaced/kept.hlp
[ "$(id -u)" -eq 0 ] && chown 65534:65534 replaced/kept.hlp
command -v setfacl >/dev/null && command -v setfattr >/dev/null || fail "setfacl or setfattr missing (scripts/test installs acl and attr)"
setfacl -m u:65534:r replaced/kept.hlp && setfattr -n user.note -v kept replaced/kept.hlp && attributes=yes || attributes=no
was=$(stat -c '%u:%g %a' replaced/kept.hlp)
run 0 -o replaced/kept.hlp notes.md
cmp -s replaced/kept.hlp notes.hlp || fail "the output was not replaced"
[ "$(stat -c '%u:%g %a' replaced/kept.hlp)" = "$was" ] || fail "owner, group or mode not kept: $(stat -c '%u:%g %a' replaced/kept.hlp), was $was"
if [ $attributes = yes ]; then
  getfacl -cn replaced/kept.hlp 2>/dev/null | grep -qx 'user:65534:r--' || fail "the ACL was lost: $(getfacl -cn replaced/kept.hlp)"
  [ "$(getfattr --only-values -n user.note replaced/kept.hlp 2>/dev/null)" = kept ] || fail "the extended attribute was lost"
fi
# Without an ACL to carry it, the mode too.
old replaced/mode.hlp && chmod 600 replaced/mode.hlp
run 0 -o replaced/mode.hlp notes.md
[ "$(stat -c %a replaced/mode.hlp)" = 600 ] || fail "mode 600 not kept: $(stat -c %a replaced/mode.hlp)"
rm replaced/mode.hlp
only replaced kept.hlp
# A second link sees the new content: the file is written in place, and said to be.
ln replaced/kept.hlp replaced/other.hlp
run 0 -o replaced/kept.hlp cafe.markdown
cmp -s replaced/other.hlp cafe.hlp || fail "the second hard link kept the old content"
has err "replaced/kept.hlp: warning: written in place, not atomically: it has 2 links"
rm replaced/other.hlp replaced/kept.hlp
# Folders another user cannot add to: a file there that they may write is
# written in place; a file they may write in a folder they may add to but
# that is not theirs loses its owner, and says so.
if [ ${#other[@]} -gt 0 ]; then
  mkdir closed && old closed/x.hlp && chmod 666 closed/x.hlp && chmod 555 closed
  "${other[@]}" "$build" -o closed/x.hlp notes.md >out 2>err || fail "a writable file in a closed folder: $(cat err)"
  cmp -s closed/x.hlp notes.hlp || fail "a writable file in a closed folder was not written"
  has err "closed/x.hlp: warning: written in place, not atomically: its folder takes no new file (Permission denied)"
  only closed x.hlp
  if [ "$(id -u)" -eq 0 ]; then
    mkdir given && old given/x.hlp && chmod 666 given/x.hlp && chown 65534 given
    "${other[@]}" "$build" -o given/x.hlp notes.md >out 2>err || fail "a file of another owner: $(cat err)"
    cmp -s given/x.hlp notes.hlp || fail "a file of another owner was not replaced"
    has err "given/x.hlp: warning: its owner and group not kept (Operation not permitted)"
    [ "$(stat -c %a given/x.hlp)" = 666 ] || fail "a file of another owner lost its mode"
    only given x.hlp
  fi
else
  echo "note: no other user to run as: the closed-folder rows were not run"
fi
# Names of the longest length a folder takes, made and then replaced.
for length in 248 255; do
  long=$(printf 'n%.0s' $(seq $((length - 4)))).hlp
  run 0 -o "replaced/$long" notes.md
  run 0 -o "replaced/$long" notes.md
  cmp -s "replaced/$long" notes.hlp || fail "an output name of $length bytes"
  rm -f "replaced/$long"
done

# Through a link to another file system the new file is made beside the
# file, where it can be renamed over it, and the link stays.
if elsewhere=$(mktemp -d /dev/shm/helpview-build-test.XXXXXX 2>/dev/null) &&
   [ "$(stat -c %d "$elsewhere")" != "$(stat -c %d .)" ]; then
  old "$elsewhere/far.hlp"
  ln -s "$elsewhere/far.hlp" far.hlp
  run 0 -o far.hlp notes.md
  [ -L far.hlp ] && cmp -s "$elsewhere/far.hlp" notes.hlp || fail "a link to another file system was not written through"
  only "$elsewhere" far.hlp
fi

# A signal that ends the build mid-write takes the new file along, and the
# status is the signal's. SIGXFSZ comes from a file-size limit; the others
# are sent by strace as the file is synced, where strace may trace, both
# for an unnamed file and for a named one (unnamed files refused, as on a
# file system without them).
for i in $(seq 400); do echo "Paragraph $i with enough words to fill a line or two of text."; echo; done > big.md
"$build" -o - big.md > big.want 2>/dev/null
sig_ignored() { echo $(( (0x$(awk '/^SigIgn/ {print $2}' /proc/$$/status) >> ($1 - 1)) & 1 )); }
ended_by() {  # NUMBER NAME WAY: the status $rc was the signal's and the output as it was; or, the signal ignored here, written whole
  if [ "$(sig_ignored "$1")" -eq 1 ] && [ "$rc" -eq 0 ]; then
    cmp -s replaced/big.hlp big.want || fail "SIG$2 ($3), ignored, did not write the output"
  else
    [ "$rc" -eq $((128 + $1)) ] || fail "SIG$2 ($3): status $rc (want $((128 + $1)))"
    is_old replaced/big.hlp || fail "SIG$2 ($3) changed the output"
  fi
  only replaced big.hlp
  old replaced/big.hlp
}
old replaced/big.hlp
(ulimit -f 4; exec "$build" -o replaced/big.hlp big.md 2>err); rc=$?
ended_by 25 XFSZ unnamed
if strace -o /dev/null true 2>/dev/null; then
  # The unnamed file is made in the target's folder.
  strace -qq -o trace -e trace=openat "$build" -o replaced/big.hlp big.md 2>err
  grep -qE '^openat\(AT_FDCWD, "([^"]*/)?replaced", [^)]*O_TMPFILE' trace || fail "no unnamed file in the output's folder: $(cat trace)"
  tmpfile=$(grep -n O_TMPFILE trace | cut -d: -f1)
  named=(-e "inject=openat:error=EOPNOTSUPP:when=$tmpfile")
  traced() {  # WAY STRACE-ARGS... -- BUILDER-ARGS...: the builder under strace, unnamed files refused for "named"
    local way=$1
    shift
    local extra=()
    [ "$way" = named ] && extra=("${named[@]}")
    # A leak check cannot run under ptrace.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -qq -o trace -e trace=openat,fsync,write "${extra[@]}" "$@"
  }
  for way in unnamed named; do
    old replaced/big.hlp
    if [ $way = named ]; then
      (ulimit -f 4; traced named "$build" -o replaced/big.hlp big.md 2>err); rc=$?
      ended_by 25 XFSZ named
    fi
    for sig in HUP INT QUIT PIPE USR1 USR2 ALRM VTALRM PROF TERM XCPU; do
      traced $way -e inject=fsync:signal=$sig "$build" -o replaced/big.hlp big.md 2>err
      rc=$?
      ended_by "$(kill -l $sig)" $sig $way
    done
    # Under nohup a hangup ends nothing.
    (trap '' HUP; traced $way -e inject=fsync:signal=HUP "$build" -o replaced/big.hlp big.md 2>err); rc=$?
    [ "$rc" -eq 0 ] && cmp -s replaced/big.hlp big.want || fail "a hangup under nohup ended the build ($way): status $rc"
    only replaced big.hlp
    # A failed write or sync leaves the old file, and nothing beside it.
    for fault in write:ENOSPC:"No space left on device" fsync:EIO:"Input/output error"; do
      call=${fault%%:*} rest=${fault#*:}
      old replaced/big.hlp
      traced $way -e inject=$call:error=${rest%%:*}:when=1 "$build" -o replaced/big.hlp big.md 2>err
      rc=$?
      [ "$rc" -eq 2 ] || fail "a failed $call ($way): status $rc (want 2)"
      has err "replaced/big.hlp: cannot write: ${rest#*:}"
      is_old replaced/big.hlp || fail "a failed $call ($way) replaced the output"
      only replaced big.hlp
    done
  done
  # SIGKILL cannot be caught: an unnamed file leaves nothing; a named one is
  # left, but only in the output's folder.
  old replaced/big.hlp
  traced unnamed -e inject=fsync:signal=KILL "$build" -o replaced/big.hlp big.md 2>err
  is_old replaced/big.hlp && only replaced big.hlp || fail "SIGKILL left something behind an unnamed file"
  traced named -e inject=fsync:signal=KILL "$build" -o replaced/big.hlp big.md 2>err
  grep -q 'O_TMPFILE.*INJECTED' trace || fail "unnamed files were not refused: $(cat trace)"
  [ "$(ls -A replaced | grep -c '^\.big\.hlp\.')" -eq 1 ] || fail "SIGKILL left no named temporary in the output's folder: $(ls -A replaced)"
  ls -A | grep -q '^\.big\.hlp\.' && fail "a temporary was made outside the output's folder"
  rm -f replaced/.big.hlp.*
fi
mkdir locked && chmod 555 locked
if [ ${#other[@]} -gt 0 ]; then
  "${other[@]}" "$build" -o locked/x.hlp notes.md >out 2>err && fail "a new file in a locked folder: status 0"
  has err "locked/x.hlp: cannot write: Permission denied"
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

# A FIFO as input is read to its end, from its first writer on; it needs
# -o, having no name to put .hlp on. Each run has a FIFO and a writer of
# its own, which gives up after a while, so that a failure cannot hang the test.
fifo_writer() {  # FIFO: makes it, with one writer of notes.md; the writer is $writer
  mkfifo "$1"
  timeout 10 cat notes.md > "$1" &
  writer=$!
}
fifo_writer refused.md
run 2 refused.md
has err "not a regular file: give the output's name with -o"
kill $writer 2>/dev/null
wait $writer 2>/dev/null
fifo_writer fifo.md
run 0 -o from-fifo.hlp fifo.md
wait $writer
cmp -s from-fifo.hlp <("$build" -o - notes.md 2>/dev/null) || fail "a FIFO's input builds as the file does"
# A FIFO as output is written to, not replaced.
mkfifo out.fifo
timeout 10 cat out.fifo > from-out-fifo &
reader=$!
run 0 -o out.fifo notes.md
wait $reader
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
