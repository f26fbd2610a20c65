#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package's maintainer follows DEBFULLNAME and DEBEMAIL at every
# configure of one build directory, not only the first; HELPVIEW_MAINTAINER,
# when given, names the maintainer instead; without either, the default.
# usage: maintainer_test.sh SOURCE_DIR CXX_COMPILER
set -u
source=$1 compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# configure WANT [VAR=VALUE...] -- [CMAKE_ARGS...]: configure the one build
# directory with that environment and read the maintainer cpack will use.
configure() {
  local want=$1
  shift
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  if ! env -u DEBFULLNAME -u DEBEMAIL "${vars[@]}" cmake -S "$source" -B "$work/build" \
      -DCMAKE_CXX_COMPILER="$compiler" -DBUILD_TESTING=OFF "$@" >"$work/log" 2>&1; then
    cat "$work/log"; echo "FAIL: configure with ${vars[*]} $*"; exit 1
  fi
  local got
  got=$(sed -n 's/^set(CPACK_PACKAGE_CONTACT "\(.*\)")$/\1/p' "$work/build/CPackConfig.cmake")
  if [ "$got" != "$want" ]; then
    echo "FAIL: with ${vars[*]:-no variables} $*: maintainer '$got', want '$want'"
    failures=$((failures + 1))
  fi
}

default='the helpview authors <authors@helpview.invalid>'
configure "Ann Smith <ann@example.org>" DEBFULLNAME="Ann Smith" DEBEMAIL=ann@example.org --
configure "Bo Li <bo@example.org>" DEBFULLNAME="Bo Li" DEBEMAIL=bo@example.org --
configure "$default" DEBFULLNAME="Bo Li" --
configure "$default" --
configure "Cy Doe <cy@example.org>" DEBFULLNAME="Bo Li" DEBEMAIL=bo@example.org -- \
  "-DHELPVIEW_MAINTAINER=Cy Doe <cy@example.org>"
configure "Bo Li <bo@example.org>" DEBFULLNAME="Bo Li" DEBEMAIL=bo@example.org -- -DHELPVIEW_MAINTAINER=

[ "$failures" -eq 0 ] && echo "the maintainer follows each configure"
exit $((failures > 0))
