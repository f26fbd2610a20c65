#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each program's --help names every option its manual page's synopsis
# shows, the lone - where the synopsis takes one, and each operand.
# usage: synopsis_test.sh MAN_DIR HELPVIEW HELPVIEW_CHECK [HELPVIEW_BUILD]
set -u
dir=$1
shift
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for program in "$@"; do
  name=$(basename "$program")
  page=$dir/$name.1
  [ -f "$page" ] || { fail "$name: no page $page"; continue; }
  usage=$("$program" --help) || { fail "$name --help: status $?"; continue; }
  # The synopsis as words: roff's \- as -, fonts, quotes and brackets gone.
  words=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /{/^\.SH /d;p}' "$page" |
    sed 's/\\-/-/g; s/\\f[BIRP]//g; s/^\.[A-Z]*//; s/["|[\]]/ /g' | tr -s ' ' '\n')
  [ -n "$words" ] || { fail "$name: no synopsis in $page"; continue; }
  for word in $(grep -E '^-' <<<"$words" | sort -u); do
    grep -Eq -- "(^|[^-a-zA-Z0-9])$word([^-a-zA-Z0-9]|\$)" <<<"$usage" ||
      fail "$name --help does not name $word, which its synopsis shows"
  done
  # Each operand the synopsis shows in italics stands in a usage line too.
  usage_lines=$(awk -v n="$name" '$1 == "usage:" && $2 == n || /^ / && $1 == n { print; next } { exit }' <<<"$usage")
  for operand in $(sed -n '/^\.SH SYNOPSIS/,/^\.SH /s/^\.IR\{0,1\} \([^ "]*\).*/\1/p' "$page" | sort -u); do
    grep -Fiq -- "$operand" <<<"$usage_lines" ||
      fail "$name --help's usage lacks $operand, which its synopsis shows"
  done
done

[ "$failures" -eq 0 ] && echo "every synopsis is in its program's --help"
exit $((failures > 0))
