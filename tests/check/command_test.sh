#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# helpview-check as a command: output lines, summary, exit status, options,
# files it cannot check, and that the bundled guide and UTF-8 example pass
# clean.
# usage: command_test.sh HELPVIEW_CHECK GUIDE VERSION UTF8_EXAMPLE
set -u
check=$1 guide=$2 version=$3 example=$4
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

# expect WHAT STATUS EXPECTED_STDOUT -- ARGS...: stdout compared line by line.
expect() {
  local what=$1 status=$2 expected=$3
  shift 4
  local out rc
  out=$("$check" "$@" 2>stderr)
  rc=$?
  if [ "$rc" -ne "$status" ] || [ "$out" != "$expected" ]; then
    echo "FAIL: $what: status $rc (want $status)"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$out") | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

printf 'Title\r\n 1,One\r\n 2,Two\r\n##\r\none\r\n##2\r\ntwo\r\n' > clean.hlp
printf 'Title\r\n 2,Two\r\n 3,Three\r\n##\r\none\r\n##3\r\nthree\r\n##2\r\ntwo\r\n' > order.hlp
printf 'Title\r\n 1,One\r\n' > nomarker.hlp
printf 'Title\n 1,One\n##\none\n' > unix.hlp
printf 'T\r\n##\r\n' > -dash.hlp
printf '\037\213\010\000\000\000\000\000\000\003\n\r\n\032' > packed.hlp.gz
mkdir dir.hlp

expect "clean file" 0 "helpview-check: 1 file, 0 errors, 0 warnings" -- clean.hlp
expect "warnings only" 0 "order.hlp:2: warning: contents entry 2 matches no screen: typing 2 shows screen 3 (marker on line 6)
order.hlp:8: warning: screen marker 2 follows 3 (line 6): typing 2 shows screen 3, so this screen is reached only with Enter
helpview-check: 1 file, 0 errors, 2 warnings" -- order.hlp
expect "errors in two files" 1 'nomarker.hlp:1: error: no screen marker: without a line that starts with "##" the whole file is read as the contents list
unix.hlp:1: error: line ends are LF alone on 4 lines, the first here: helpview needs CR LF and shows such lines run together in 128-byte pieces; convert the file with unix2dos (Debian package dos2unix)
helpview-check: 3 files, 2 errors, 0 warnings' -- nomarker.hlp clean.hlp unix.hlp
expect "directory" 1 "dir.hlp: error: not a regular file: helpview reports it as not found
helpview-check: 1 file, 1 error, 0 warnings" -- dir.hlp
expect "missing file" 2 "missing.hlp: error: cannot read: No such file or directory
helpview-check: 1 file, 1 error, 0 warnings" -- missing.hlp
expect "missing file outranks errors" 2 "missing.hlp: error: cannot read: No such file or directory
nomarker.hlp:1: error: no screen marker: without a line that starts with \"##\" the whole file is read as the contents list
helpview-check: 2 files, 2 errors, 0 warnings" -- missing.hlp nomarker.hlp
expect "a compressed file" 1 "packed.hlp.gz: error: compressed with gzip (its first bytes are 1F 8B): check the help file in it instead, decompressed with zcat
helpview-check: 1 file, 1 error, 0 warnings" -- packed.hlp.gz
expect "a name after -- that starts with -" 0 "helpview-check: 1 file, 0 errors, 0 warnings" -- -- -dash.hlp
expect "the bundled guide" 0 "helpview-check: 1 file, 0 errors, 0 warnings" -- "$guide"
expect "the UTF-8 example" 0 "helpview-check: 1 file, 0 errors, 0 warnings" -- "$example"
expect "version" 0 "helpview-check $version" -- --version
expect "an empty name" 2 "(empty name): error: cannot read: No such file or directory
helpview-check: 1 file, 1 error, 0 warnings" -- ""
# A file the kernel makes up as it is read says it is empty and never ends.
if [ -e /proc/self/pagemap ]; then
  expect "a page map" 2 "/proc/self/pagemap: error: cannot read: the kernel makes it up as it is read, so it may never end
helpview-check: 1 file, 1 error, 0 warnings" -- /proc/self/pagemap
fi

# A name that holds an escape sequence and a line feed can neither drive the
# terminal nor fake a diagnostic line of its own.
evil=$'\e]0;owned\a\nx.hlp:1: error: fake'
cp order.hlp "$evil"
out=$(LC_ALL=C "$check" "$evil" 2>&1)
if [ "$(printf '%s\n' "$out" | wc -l)" -ne 3 ] || printf '%s' "$out" | LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]'; then
  echo "FAIL: a name with controls in it: $(printf '%s' "$out" | od -c | head -5)"
  failures=$((failures + 1))
fi

# A report that cannot be written is a failure, even for a clean file.
for args in "clean.hlp" "--version" "--help"; do
  # shellcheck disable=SC2086
  "$check" $args >/dev/full 2>stderr; rc=$?
  if [ "$rc" -ne 2 ] || ! grep -q '^helpview-check: cannot write to standard output' stderr; then
    echo "FAIL: $args >/dev/full: status $rc, message: $(cat stderr)"
    failures=$((failures + 1))
  fi
done

for args in "" "-x clean.hlp" "-dash.hlp"; do
  # shellcheck disable=SC2086
  out=$("$check" $args 2>stderr); rc=$?
  if [ "$rc" -ne 2 ] || [ -n "$out" ] || ! grep -q '^usage: helpview-check' stderr; then
    echo "FAIL: command line '$args': status $rc, usage on standard error expected"
    failures=$((failures + 1))
  fi
done
if ! "$check" --help | grep -q '^usage: helpview-check'; then
  echo "FAIL: --help"; failures=$((failures + 1))
fi

# The files are only read.
before=$(stat -c '%Y %s %a' clean.hlp order.hlp unix.hlp; md5sum clean.hlp order.hlp unix.hlp)
"$check" clean.hlp order.hlp unix.hlp >/dev/null
after=$(stat -c '%Y %s %a' clean.hlp order.hlp unix.hlp; md5sum clean.hlp order.hlp unix.hlp)
if [ "$before" != "$after" ]; then echo "FAIL: a checked file changed"; failures=$((failures + 1)); fi

# The advice for UTF-8 text without the mark works when followed: the mark
# always, the conversion to code page 437 only where it is offered (the
# converter stops at the first character code page 437 lacks).
printf 'Caf\303\251 \302\275\r\n 1,One\r\n##\r\n\342\225\224\342\225\220\342\225\227\r\n' > latin.hlp
printf 'Help caf\303\251\r\n 1,Start\r\n##\r\nUse \342\200\234quotes\342\200\235 and \342\202\254 here\r\n##2\r\nmore\r\n' > quotes.hlp
for pair in latin:yes quotes:no; do
  f=${pair%%:*} offer=${pair#*:}
  advice=$("$check" "$f.hlp")
  printf '%s\n' "$advice" | grep -q "printf '\\\\357\\\\273\\\\277' | cat - old.hlp > new.hlp" ||
    { echo "FAIL: $f.hlp: no advice to add the mark"; failures=$((failures + 1)); }
  printf '\357\273\277' | cat - "$f.hlp" > "marked-$f.hlp"
  expect "$f.hlp with the mark added" 0 "helpview-check: 1 file, 0 errors, 0 warnings" -- "marked-$f.hlp"
  offered=no converts=no
  printf '%s\n' "$advice" | grep -q 'iconv -f UTF-8 -t CP437' && offered=yes
  iconv -f UTF-8 -t CP437 "$f.hlp" > "converted-$f.hlp" 2>/dev/null && converts=yes
  if [ "$offered" != "$offer" ] || [ "$converts" != "$offer" ]; then
    echo "FAIL: $f.hlp: conversion offered $offered, iconv converts $converts (want $offer)"
    failures=$((failures + 1))
  fi
  [ "$offer" = yes ] &&
    expect "$f.hlp converted" 0 "helpview-check: 1 file, 0 errors, 0 warnings" -- "converted-$f.hlp"
done

# Permissions do not stop root, so this case needs an ordinary user.
if [ "$(id -u)" -ne 0 ]; then
  cp clean.hlp locked.hlp && chmod 000 locked.hlp
  expect "unreadable file" 2 "locked.hlp: error: cannot read: Permission denied
helpview-check: 1 file, 1 error, 0 warnings" -- locked.hlp
fi

[ "$failures" -eq 0 ] && echo "all command checks passed"
exit $((failures > 0))
