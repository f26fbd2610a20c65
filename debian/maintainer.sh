#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints who maintains the package being built: HELPVIEW_MAINTAINER
# ("Name <address>"), else DEBFULLNAME and DEBEMAIL as dch takes them
# (DEBEMAIL may hold "Name <address>" itself). With none, it says how to name
# one and fails, so that no package goes out under a made-up name.
name=${DEBFULLNAME:-} address=${DEBEMAIL:-}
case $address in
*'<'*'>')
  if [ -z "$name" ]; then
    name=${address%%<*}
    name=${name%"${name##*[! ]}"}
  fi
  address=${address##*<}
  address=${address%>}
  ;;
esac
maintainer=${HELPVIEW_MAINTAINER:-}
if [ -z "$maintainer" ] && [ -n "$name" ] && [ -n "$address" ]; then
  maintainer="$name <$address>"
fi
if [ -z "$maintainer" ]; then
  echo "debian/rules: no maintainer to name in the package: set DEBFULLNAME and DEBEMAIL," \
       "or HELPVIEW_MAINTAINER='Name <address>'" >&2
  exit 1
fi
printf '%s\n' "$maintainer"
