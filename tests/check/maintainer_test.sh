#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Who the Debian package names as its maintainer: HELPVIEW_MAINTAINER over
# DEBFULLNAME and DEBEMAIL, these as dch reads them, the name taken as it is
# written; with no name and address the build is refused with a message
# that says what to set.
# usage: maintainer_test.sh SOURCE_DIR
set -u
script=$1/debian/maintainer.sh
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
failures=0

# Each row: what it checks | the maintainer, or "refused" | VAR=VALUE...
rows=(
  "both variables|Ann Smith <ann@example.org>|DEBFULLNAME=Ann Smith|DEBEMAIL=ann@example.org"
  "the name inside DEBEMAIL|Ann Smith <ann@example.org>|DEBEMAIL=Ann Smith <ann@example.org>"
  "DEBFULLNAME over the name in DEBEMAIL|Bo Li <ann@example.org>|DEBFULLNAME=Bo Li|DEBEMAIL=Ann Smith <ann@example.org>"
  "HELPVIEW_MAINTAINER over both|Cy Doe <cy@example.org>|HELPVIEW_MAINTAINER=Cy Doe <cy@example.org>|DEBFULLNAME=Bo Li|DEBEMAIL=bo@example.org"
  "an empty HELPVIEW_MAINTAINER|Bo Li <bo@example.org>|HELPVIEW_MAINTAINER=|DEBFULLNAME=Bo Li|DEBEMAIL=bo@example.org"
  "quotes and dollars taken as written|Seán O'Brien \$HOME \`id\` <sean@example.org>|DEBFULLNAME=Seán O'Brien \$HOME \`id\`|DEBEMAIL=sean@example.org"
  "nothing set|refused"
  "DEBFULLNAME alone|refused|DEBFULLNAME=Bo Li"
  "DEBEMAIL alone, a bare address|refused|DEBEMAIL=bo@example.org"
)
for row in "${rows[@]}"; do
  IFS='|' read -r what want vars <<<"$row"
  IFS='|' read -ra vars <<<"$vars"
  got=$(env -u HELPVIEW_MAINTAINER -u DEBFULLNAME -u DEBEMAIL "${vars[@]}" sh "$script" 2>"$errors")
  status=$?
  message=$(cat "$errors")
  if [ "$want" = refused ]; then
    if [ "$status" -eq 0 ] || [ -n "$got" ] || ! grep -q "set DEBFULLNAME and DEBEMAIL, or HELPVIEW_MAINTAINER=" <<<"$message"; then
      echo "FAIL: $what: not refused with the message (status $status, '$got', '$message')"
      failures=$((failures + 1))
    fi
  elif [ "$status" -ne 0 ] || [ "$got" != "$want" ]; then
    echo "FAIL: $what: '$got' (status $status), want '$want'"
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] && echo "the maintainer is the one its builder names"
exit $((failures > 0))
