#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Debian's hardening, read from each binary's ELF headers: relocations made
# read-only (RELRO) and all resolved at start (BIND_NOW), and in a binary
# that takes the C library from the system, the stack protector's failure
# call imported from it (a static binary holds it whether or not its own
# code is protected, so there it says nothing). With "installed" the
# binaries are as installed: no .comment section either.
# usage: hardening_test.sh [installed] BINARY...   (readelf as TOOL_READELF)
set -u
readelf=${TOOL_READELF:-readelf}
installed=no
[ "${1:-}" = installed ] && { installed=yes; shift; }
failures=0
fail() { echo "FAIL: $binary: $*"; failures=$((failures + 1)); }

for binary in "$@"; do
  segments=$("$readelf" -lW "$binary") || { fail "$readelf cannot read it"; continue; }
  grep -q 'GNU_RELRO' <<<"$segments" || fail "no read-only relocations (GNU_RELRO)"
  "$readelf" -dW "$binary" | grep -Eq '\(FLAGS\) +BIND_NOW|\(FLAGS_1\) +Flags: .*\bNOW\b' ||
    fail "relocations not all resolved at start (no BIND_NOW)"
  if grep -q 'INTERP' <<<"$segments"; then
    "$readelf" --dyn-syms -W "$binary" | grep -q ' UND __stack_chk_fail@' ||
      fail "no stack protector: __stack_chk_fail is not imported"
  fi
  if [ $installed = yes ] && "$readelf" -SW "$binary" | grep -q ' \.comment '; then
    fail "has a .comment section"
  fi
done

[ "$failures" -eq 0 ] && echo "hardened: $*"
exit $((failures > 0))
