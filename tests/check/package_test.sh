#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package as Debian builds it: dpkg-buildpackage on a copy of the
# source, once under umask 022 and once under 0002, gives the same bytes;
# the package holds the right files with fixed modes and owners, names the
# maintainer its builder gave and refuses to build without one, takes both
# runtimes from the system, and is hardened; lintian finds nothing to say
# beyond debian/helpview.lintian-overrides, on them or on the source
# package; and the autopkgtest's script passes on the unpacked package.
# usage: package_test.sh SOURCE_DIR VERSION
#        (dpkg, dpkg-buildpackage, dpkg-deb, dpkg-parsechangelog, dpkg-source,
#        lintian and readelf as TOOL_...)
set -u
source=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every temporary of the builds and of lintian (which leaves some) goes here.
mkdir "$work/tmp"
export TMPDIR=$work/tmp
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The source as a checkout holds it, without build trees.
copy_source() {  # DEST
  mkdir -p "$1"
  if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source" ls-files -z --cached --others --exclude-standard |
      (cd "$source" && xargs -0 cp --parents -P -t "$1" --)
  else
    tar -C "$source" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$1" -xf -
  fi
}

# build NAME UMASK [VAR=VALUE...]: scripts/package -us -uc -b (or, with
# HOW=plain, dpkg-buildpackage itself) under UMASK in a fresh copy, always at
# one path so that only the umask differs; its outputs in $work/NAME, its log
# in $work/NAME.log.
jobs=$(nproc 2>/dev/null || echo 2)
build() {
  local name=$1 mask=$2 command=(scripts/package)
  shift 2
  [ "${HOW:-}" = plain ] && command=("$TOOL_DPKG_BUILDPACKAGE")
  rm -rf "$work/build"
  (
    umask "$mask"
    copy_source "$work/build/src"
    cd "$work/build/src" &&
      env -u DEBFULLNAME -u DEBEMAIL -u HELPVIEW_MAINTAINER -u SOURCE_DATE_EPOCH \
        DEB_BUILD_OPTIONS="nocheck parallel=$jobs" DPKG_BUILDPACKAGE="$TOOL_DPKG_BUILDPACKAGE" "$@" \
        "${command[@]}" -us -uc -b -Pnocheck
  ) >"$work/$name.log" 2>&1
  local status=$?
  mkdir "$work/$name"
  find "$work/build" -maxdepth 1 -type f -exec mv -t "$work/$name" {} +
  return $status
}

# Without a maintainer the build stops before it compiles, and says how to
# name one, whether dpkg-buildpackage is run by scripts/package or by hand
# (maintainer_test.sh holds the other cases).
for how in script plain; do
  if HOW=$how build "refused-$how" 022; then
    fail "$how: a package was built with no maintainer named"
  elif ! grep -q "set DEBFULLNAME and DEBEMAIL, or HELPVIEW_MAINTAINER=" "$work/refused-$how.log"; then
    fail "$how: with no maintainer the build failed without saying so:"$'\n'"$(tail -n 20 "$work/refused-$how.log")"
  elif grep -q 'Building CXX object' "$work/refused-$how.log"; then
    fail "$how: with no maintainer the build compiled before it stopped"
  fi
done

maintainer="Ann O'Neil <ann@example.org>"
if ! build first 022 "DEBFULLNAME=Ann O'Neil" DEBEMAIL=ann@example.org; then
  tail -n 40 "$work/first.log"; echo "FAIL: dpkg-buildpackage under umask 022"; exit 1
fi
if ! build second 0002 "HELPVIEW_MAINTAINER=$maintainer" DEBFULLNAME="Bo Li" DEBEMAIL=bo@example.org; then
  tail -n 40 "$work/second.log"; echo "FAIL: dpkg-buildpackage under umask 0002"; exit 1
fi
arch=$("$TOOL_DPKG" --print-architecture)
deb=$work/first/helpview_${version}_$arch.deb
[ -f "$deb" ] || { ls "$work/first"; echo "FAIL: no $deb"; exit 1; }
second=$work/second/helpview_${version}_$arch.deb
field() { "$TOOL_DPKG_DEB" -f "$1" "$2"; }

# The record of the build names the maintainer too, as the package's
# maintainer and as the one who made the change; no output holds the
# source's placeholder.
changes=$work/first/helpview_${version}_$arch.changes
for name in Maintainer Changed-By; do
  got=$(sed -n "s/^$name: //p" "$changes")
  [ "$got" = "$maintainer" ] || fail "the .changes' $name is '$got', not '$maintainer'"
done
for output in "$work"/first/* "$work"/second/*; do
  case $output in
  *.deb) "$TOOL_DPKG_DEB" -I "$output" ;;
  *) cat "$output" ;;
  esac | grep -q '\.invalid\b' && fail "$(basename "$output") names an address under .invalid"
done

[ "$(field "$second" Maintainer)" = "$maintainer" ] ||
  fail "HELPVIEW_MAINTAINER is not taken over DEBFULLNAME and DEBEMAIL: $(field "$second" Maintainer)"
cmp -s "$deb" "$second" ||
  fail "the packages built under umask 022 and 0002 differ:"$'\n'"$(diff <("$TOOL_DPKG_DEB" -c "$deb") <("$TOOL_DPKG_DEB" -c "$second"))"

expected="./usr/bin/helpview
./usr/bin/helpview-build
./usr/bin/helpview-check
./usr/share/bash-completion/completions/helpview
./usr/share/bash-completion/completions/helpview-build
./usr/share/bash-completion/completions/helpview-check
./usr/share/doc/helpview/builder-example.hlp
./usr/share/doc/helpview/builder-example.md
./usr/share/doc/helpview/changelog.gz
./usr/share/doc/helpview/copyright
./usr/share/doc/helpview/utf8-example.hlp
./usr/share/helpview/helpview.hlp
./usr/share/lintian/overrides/helpview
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
modes=$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" ||
             $1 ~ /^-/ && $6 ~ /^\.\/usr\/bin\// && $1 != "-rwxr-xr-x" ||
             $1 ~ /^-/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--"' <<<"$listing")
[ -z "$modes" ] || fail "modes other than 755 for folders and programs and 644 for files:"$'\n'"$modes"
for program in helpview-check helpview-build; do
  grep -Eq "^l.* \./usr/share/bash-completion/completions/$program -> helpview\$" <<<"$listing" ||
    fail "the completion for $program is not a link to helpview's"
done
# Every member has the time of the changelog's entry, as dpkg-buildpackage
# sets SOURCE_DATE_EPOCH.
epoch=$("$TOOL_DPKG_PARSECHANGELOG" -l "$source/debian/changelog" -S Timestamp)
when=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M')
TZ=UTC "$TOOL_DPKG_DEB" -c "$deb" | awk -v want="$when" '$4 " " $5 != want {bad = 1} END {exit bad}' ||
  fail "file times are not those of the changelog ($when): $(TZ=UTC "$TOOL_DPKG_DEB" -c "$deb" | sed -n 1,3p)"

[ "$(field "$deb" Package)" = helpview ] || fail "Package: $(field "$deb" Package)"
[ "$(field "$deb" Version)" = "$version" ] || fail "Version: $(field "$deb" Version)"
[ "$(field "$deb" Architecture)" = "$arch" ] || fail "Architecture: $(field "$deb" Architecture)"
[ "$(field "$deb" Section)" = utils ] || fail "Section: $(field "$deb" Section)"
[ "$(field "$deb" Priority)" = optional ] || fail "Priority: $(field "$deb" Priority)"
[ "$(field "$deb" Maintainer)" = "$maintainer" ] || fail "Maintainer: $(field "$deb" Maintainer)"
[ "$(field "$deb" Recommends)" = man-db ] || fail "Recommends: $(field "$deb" Recommends)"
[ "$(field "$deb" Suggests)" = dos2unix ] || fail "Suggests: $(field "$deb" Suggests)"
depends=$(field "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for library in libc6 libstdc++6; do
  grep -qxF "$library" <<<"$names" || fail "Depends lacks $library: $depends"
done
grep -Eq 'gtest|vterm|clang|asan' <<<"$names" && fail "Depends names a build or test package: $depends"
description=$(field "$deb" Description)
[ "$(head -n1 <<<"$description")" = "full-screen help file viewer for text terminals" ] ||
  fail "Description summary: $(head -n1 <<<"$description")"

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

gzip -dc "$doc/changelog.gz" >"$work/changelog" || fail "changelog.gz is not gzip"
logged=$("$TOOL_DPKG_PARSECHANGELOG" -l "$work/changelog" -S Version 2>&1)
[ "$logged" = "$version" ] || fail "the changelog's latest version is '$logged', not $version"
signed=$("$TOOL_DPKG_PARSECHANGELOG" -l "$work/changelog" -S Maintainer 2>&1)
[ "$signed" = "$maintainer" ] || fail "the changelog's latest entry is signed '$signed', not '$maintainer'"
grep -n '\.invalid>' "$work/changelog" && fail "the packaged changelog names an address under .invalid"

bash "$here/link_test.sh" "$work/tree/usr/bin/helpview" shared || fail "the packaged helpview's link"
TOOL_READELF=$TOOL_READELF bash "$here/hardening_test.sh" installed \
  "$work/tree/usr/bin/helpview" "$work/tree/usr/bin/helpview-check" "$work/tree/usr/bin/helpview-build" ||
  fail "the packaged programs' hardening"

# lintian down to its pedantic and information tags, on the binary packages
# and the build's record, then on the source package that dpkg-source makes
# of another copy; only the package's own overrides, each with its reason,
# are taken.
lint() {  # FILE
  local tags status
  tags=$("$TOOL_LINTIAN" --pedantic --display-info "$1" 2>"$work/lintian.err")
  status=$?
  [ "$status" -eq 0 ] && [ -z "$tags" ] ||
    fail "lintian on $(basename "$1") (status $status):"$'\n'"$tags"$'\n'"$(grep -v 'root privileges' "$work/lintian.err")"
}
lint "$work/first/helpview_${version}_$arch.changes"
copy_source "$work/source/helpview"
if (cd "$work/source/helpview" && "$TOOL_DPKG_SOURCE" -b .) >"$work/source.log" 2>&1; then
  lint "$work/source/helpview_$version.dsc"
else
  fail "dpkg-source -b:"$'\n'"$(cat "$work/source.log")"
fi

mkdir "$work/autopkgtest"
HELPVIEW_TEST_ROOT=$work/tree AUTOPKGTEST_TMP=$work/autopkgtest bash "$source/debian/tests/installed-programs" ||
  fail "the autopkgtest on the unpacked package"

[ "$failures" -eq 0 ] && echo "package $(basename "$deb") is right"
exit $((failures > 0))
