#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each program's --help names every option its manual page's synopsis
# shows, and the lone - where the synopsis takes one.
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
done

[ "$failures" -eq 0 ] && echo "every synopsis is in its program's --help"
exit $((failures > 0))
