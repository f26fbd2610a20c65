#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual pages format without a single warning, with man-db's groff in
# a UTF-8 locale and in the C locale, or with mandoc's linter; and they
# carry the project's version.
# usage: man_pages_test.sh groff|mandoc MAN_DIR VERSION
#        (man as TOOL_MAN, mandoc as TOOL_MANDOC)
set -u
formatter=$1 dir=$2 version=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for page in helpview.1 helpview-check.1 helpview-build.1 helpview.5; do
  file=$dir/$page
  [ -f "$file" ] || { fail "$page is missing"; continue; }
  case $formatter in
  groff)
    # LANG=C, the default in minimal roots and containers, formats for plain
    # ASCII: a glyph the page uses must not be lost there.
    for locale in C.UTF-8 C; do
      warnings=$(LC_ALL=$locale MANWIDTH=80 "$TOOL_MAN" --warnings=all -l "$file" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "$page under LC_ALL=$locale: groff warns:"$'\n'"$warnings"
      text=$(LC_ALL=$locale MANWIDTH=80 "$TOOL_MAN" -l "$file" 2>/dev/null)
      grep -q '^NAME' <<<"$text" || fail "$page under LC_ALL=$locale: no NAME section in the formatted page"
    done
    ;;
  mandoc)
    lint=$("$TOOL_MANDOC" -T lint -W warning "$file" 2>&1)
    [ -z "$lint" ] || fail "$page: mandoc warns:"$'\n'"$lint"
    ;;
  *)
    echo "FAIL: unknown formatter '$formatter'"; exit 1
    ;;
  esac
  grep -q "^\.TH .* \"helpview $version\"" "$file" || fail "$page: .TH does not name helpview $version"
done

[ "$failures" -eq 0 ] && echo "manual pages are clean ($formatter)"
exit $((failures > 0))
