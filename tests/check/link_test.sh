#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a helpview binary links, read from its ELF headers: "static" is a
# static PIE with no interpreter and no shared libraries; "shared-libc" takes
# the C library from the system (so that its security fixes apply) and has
# the C++ runtime linked in; "shared" takes both runtimes from the system, as
# a Debian package must.
# usage: link_test.sh BINARY static|shared-libc|shared   (readelf as TOOL_READELF)
set -u
binary=$1 link=$2
readelf=${TOOL_READELF:-readelf}
failures=0
fail() { echo "FAIL: $binary: $*"; failures=$((failures + 1)); }

header=$("$readelf" -hW "$binary") || { echo "FAIL: $readelf cannot read $binary"; exit 1; }
segments=$("$readelf" -lW "$binary")
needed=$("$readelf" -dW "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
grep -Eq 'Type: +DYN' <<<"$header" || fail "not position-independent: $(grep 'Type:' <<<"$header")"

case $link in
static)
  grep -q 'INTERP' <<<"$segments" && fail "has a program interpreter"
  [ -z "$needed" ] || fail "needs shared libraries:" $needed
  ;;
shared-libc)
  grep -q 'INTERP' <<<"$segments" || fail "has no program interpreter"
  grep -qx 'libc\.so\.6' <<<"$needed" || fail "does not take libc.so.6 from the system:" $needed
  grep -Eq '^lib(stdc\+\+|gcc_s)\.' <<<"$needed" && fail "needs the shared C++ runtime:" $needed
  ;;
shared)
  grep -q 'INTERP' <<<"$segments" || fail "has no program interpreter"
  for library in libc.so.6 libstdc++.so.6; do
    grep -qxF "$library" <<<"$needed" || fail "does not take $library from the system:" $needed
  done
  ;;
*)
  echo "FAIL: unknown link '$link'"; exit 1
  ;;
esac

[ "$failures" -eq 0 ] && echo "$binary links as $link"
exit $((failures > 0))
