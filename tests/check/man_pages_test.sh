#!/usr/bin/env bash
# The manual pages format without a single warning, with man-db's groff
# and, where installed, mandoc's linter; and they carry the project's version.
# usage: man_pages_test.sh MAN_DIR VERSION
set -u
dir=$1 version=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

command -v man >/dev/null || { echo "man is missing: apt-get install man-db groff-base"; exit 1; }
for page in helpview.1 helpview-check.1 helpview.5; do
  file=$dir/$page
  [ -f "$file" ] || { fail "$page is missing"; continue; }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -E UTF-8 -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: groff warns:"$'\n'"$warnings"
  if command -v mandoc >/dev/null; then
    lint=$(mandoc -T lint -W warning "$file" 2>&1)
    [ -z "$lint" ] || fail "$page: mandoc warns:"$'\n'"$lint"
  fi
  grep -q "^\.TH .* \"helpview $version\"" "$file" || fail "$page: .TH does not name helpview $version"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$file" 2>/dev/null)
  grep -q '^NAME' <<<"$text" || fail "$page: no NAME section in the formatted page"
done

[ "$failures" -eq 0 ] && echo "manual pages are clean"
exit $((failures > 0))
