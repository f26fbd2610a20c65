#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cpack -G DEB builds the package from a build whose helpview takes the C
# library from the system, and refuses any other build; dpkg-deb shows the
# package's files, owners, section, dependencies and description; its
# licence, changelog and binaries are checked; the packaged checker runs;
# lintian, when given, finds nothing to say; and a second package of the same
# build, made later, is the same bytes, its times those of SOURCE_DATE_EPOCH
# or the last commit.
# usage: package_test.sh BUILD_DIR VERSION SOURCE_DIR LINK [LINTIAN]
#        (LINK as the build links helpview: static, shared-libc or sanitizer;
#        dpkg, dpkg-deb, dpkg-parsechangelog and readelf as TOOL_...)
set -u
build=$1 version=$2 source=$3 link=$4 lintian=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/log" 2>&1
status=$?
debs=$(find "$work/out" -name '*.deb' 2>/dev/null)
if [ "$link" != shared-libc ]; then
  # A package of a static or sanitizer build would not get the C library's
  # security fixes, or would ship a test build.
  [ "$status" -ne 0 ] || fail "cpack packaged a $link build"
  [ -z "$debs" ] || fail "a $link build left a package: $debs"
  want=HELPVIEW_STATIC_LINK=OFF
  [ "$link" = sanitizer ] && want=sanitizer
  grep -q "$want" "$work/log" || { cat "$work/log"; fail "cpack's refusal does not name $want"; }
  [ "$failures" -eq 0 ] && echo "cpack refuses a $link build"
  exit $((failures > 0))
fi
[ "$status" -eq 0 ] || { cat "$work/log"; echo "FAIL: cpack -G DEB"; exit 1; }
arch=$("$TOOL_DPKG" --print-architecture)
deb=$work/out/helpview_${version}_$arch.deb
[ -f "$deb" ] || { ls "$work/out"; echo "FAIL: no $deb"; exit 1; }

expected="./usr/bin/helpview
./usr/bin/helpview-build
./usr/bin/helpview-check
./usr/share/bash-completion/completions/helpview
./usr/share/bash-completion/completions/helpview-build
./usr/share/bash-completion/completions/helpview-check
./usr/share/doc/helpview/changelog.gz
./usr/share/doc/helpview/copyright
./usr/share/doc/helpview/guide.hlp
./usr/share/doc/helpview/utf8-example.hlp
./usr/share/man/man1/helpview-build.1.gz
./usr/share/man/man1/helpview-check.1.gz
./usr/share/man/man1/helpview.1.gz
./usr/share/man/man5/helpview.5.gz"
listing=$("$TOOL_DPKG_DEB" -c "$deb")
files=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | LC_ALL=C sort)
if [ "$files" != "$expected" ]; then
  fail "package files differ"
  diff <(echo "$expected") <(echo "$files") | sed 's/^/    /'
fi
awk '$2 != "root/root" {bad = 1} END {exit bad}' <<<"$listing" || fail "files not owned by root/root"
for program in helpview-check helpview-build; do
  grep -Eq "^l.* \./usr/share/bash-completion/completions/$program -> helpview\$" <<<"$listing" ||
    fail "the completion for $program is not a link to helpview's"
done
for program in helpview helpview-check helpview-build; do
  grep -q "^-rwxr-xr-x .*\./usr/bin/$program\$" <<<"$listing" || fail "$program: not mode 755"
done

field() { "$TOOL_DPKG_DEB" -f "$deb" "$1"; }
[ "$(field Package)" = helpview ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[ "$(field Suggests)" = dos2unix ] || fail "Suggests: $(field Suggests)"
grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(field Maintainer)" || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
grep -qxF libc6 <<<"$names" || fail "Depends lacks libc6: $depends"
grep -Eq 'gtest|vterm|clang|asan' <<<"$names" && fail "Depends names a build or test package: $depends"
description=$(field Description)
[ "$(head -n1 <<<"$description")" = "full-screen help file viewer for text terminals" ] ||
  fail "Description summary: $(head -n1 <<<"$description")"
grep -q 'helpview-check' <<<"$description" || fail "the long description does not mention helpview-check"
grep -q 'helpview-build' <<<"$description" || fail "the long description does not mention helpview-build"
"$TOOL_DPKG_DEB" -I "$deb" >/dev/null || fail "dpkg-deb -I"

"$TOOL_DPKG_DEB" -x "$deb" "$work/tree"
doc=$work/tree/usr/share/doc/helpview

# The copyright file in Debian's machine-readable format, its licence text
# that of LICENSE.
copyright=$doc/copyright
[ "$(head -n1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "copyright: first line $(head -n1 "$copyright")"
grep -qx 'Files: \*' "$copyright" || fail "copyright: no Files: * paragraph"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$source/LICENSE")" "$copyright" ||
  fail "copyright: the Copyright field is not LICENSE's"
grep -qx 'License: Expat' "$copyright" || fail "copyright: no License: Expat"
licence=$(sed -n '/^License: /,$p' "$copyright" | tail -n +2 | sed 's/^ \.$//; s/^ //')
diff <(sed -n '/^Permission/,$p' "$source/LICENSE") <(echo "$licence") >"$work/diff" ||
  { fail "copyright: the licence text is not LICENSE's"; sed 's/^/    /' "$work/diff"; }

# The changelog is Debian's format and its latest entry is this version.
gzip -dc "$doc/changelog.gz" >"$work/changelog" || fail "changelog.gz is not gzip"
logged=$("$TOOL_DPKG_PARSECHANGELOG" -l "$work/changelog" -S Version 2>&1)
[ "$logged" = "$version" ] || fail "the changelog's latest version is '$logged', not $version"

# The packaged viewer takes the C library from the system; both programs are
# hardened and stripped of what Debian strips.
bash "$(dirname "$0")/link_test.sh" "$work/tree/usr/bin/helpview" shared-libc || fail "the packaged helpview's link"
TOOL_READELF=$TOOL_READELF bash "$(dirname "$0")/hardening_test.sh" installed \
  "$work/tree/usr/bin/helpview" "$work/tree/usr/bin/helpview-check" "$work/tree/usr/bin/helpview-build" ||
  fail "the packaged programs' hardening"

"$work/tree/usr/bin/helpview-check" "$doc/guide.hlp" >/dev/null ||
  fail "the packaged checker does not pass the packaged guide"

# lintian down to its pedantic and information tags. Two are left out, as
# they misread optimised code: one takes a checked C library call (such as
# __read_chk) as the sign that _FORTIFY_SOURCE was on, and the compiler
# makes one only where it cannot prove a call safe, which these programs
# never need; the other spell-checks the binaries' bytes, where the compiler
# writes short texts as pieces of instructions ("characte" of "character ")
# and packs texts of known length with no byte between them ("ofthe").
if [ -n "$lintian" ]; then
  tags=$("$lintian" --pedantic --display-info \
           --suppress-tags hardening-no-fortify-functions,spelling-error-in-binary "$deb" 2>"$work/lintian.err")
  status=$?
  [ "$status" -eq 0 ] && [ -z "$tags" ] ||
    fail "lintian (status $status):"$'\n'"$tags"$'\n'"$(grep -v 'root privileges' "$work/lintian.err")"
else
  echo "lintian is not installed: the package is not linted"
fi

# Reproducible: another package of the same build, made a second later from
# files touched since, is the same bytes, every time in it that of
# SOURCE_DATE_EPOCH, or of the last commit when it is not set.
epoch=${SOURCE_DATE_EPOCH:-}
[ -z "$epoch" ] && command -v git >/dev/null && epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null)
times_are() {  # DEB EPOCH: every member of the package has that time
  local want
  want=$(TZ=UTC date -d "@$2" '+%Y-%m-%d %H:%M')
  TZ=UTC "$TOOL_DPKG_DEB" -c "$1" | awk -v want="$want" '$4 " " $5 != want {bad = 1} END {exit bad}' &&
    TZ=UTC "$TOOL_DPKG_DEB" --ctrl-tarfile "$1" | TZ=UTC tar -tvf - | awk -v want="$want" '$4 " " $5 != want {bad = 1} END {exit bad}'
}
again() {  # OUT [VAR=VALUE...]: package the build again into OUT
  local out=$1
  shift
  sleep 1.1
  find "$build/man" "$build/helpview" "$build/copyright" -type f -exec touch {} + 2>/dev/null
  env "$@" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$work/log" 2>&1 ||
    { cat "$work/log"; echo "FAIL: cpack -G DEB again"; } >&2
  echo "$out/helpview_${version}_$arch.deb"
}
if [ -n "$epoch" ]; then
  times_are "$deb" "$epoch" || fail "file times are not those of $epoch: $(TZ=UTC "$TOOL_DPKG_DEB" -c "$deb" | sed -n 1,3p)"
  second=$(again "$work/again")
  cmp -s "$deb" "$second" || fail "a second package of the same build differs"
else
  echo "neither SOURCE_DATE_EPOCH nor git: the package's times are not checked"
fi
third=$(again "$work/epoch" SOURCE_DATE_EPOCH=1500000000)
times_are "$third" 1500000000 || fail "file times do not follow SOURCE_DATE_EPOCH: $(TZ=UTC "$TOOL_DPKG_DEB" -c "$third" | sed -n 1,3p)"

[ "$failures" -eq 0 ] && echo "package $(basename "$deb") is right"
exit $((failures > 0))
