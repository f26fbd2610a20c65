#!/usr/bin/env bash
# cpack -G DEB builds the package; dpkg-deb shows its files, owners,
# section, dependencies and description; the packaged checker runs.
# usage: package_test.sh BUILD_DIR VERSION
set -u
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in cpack dpkg-deb dpkg; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install cmake dpkg-dev"; exit 1; }
done
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/log" 2>&1; then
  cat "$work/log"; echo "FAIL: cpack -G DEB"; exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/out/helpview_${version}_$arch.deb
[ -f "$deb" ] || { ls "$work/out"; echo "FAIL: no $deb"; exit 1; }

expected="./usr/bin/helpview
./usr/bin/helpview-check
./usr/share/doc/helpview/guide.hlp
./usr/share/doc/helpview/utf8-example.hlp
./usr/share/man/man1/helpview-check.1.gz
./usr/share/man/man1/helpview.1.gz
./usr/share/man/man5/helpview.5.gz"
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | LC_ALL=C sort)
if [ "$files" != "$expected" ]; then
  fail "package files differ"
  diff <(echo "$expected") <(echo "$files") | sed 's/^/    /'
fi
awk '$2 != "root/root" {bad = 1} END {exit bad}' <<<"$listing" || fail "files not owned by root/root"
for program in helpview helpview-check; do
  grep -q "^-rwxr-xr-x .*\./usr/bin/$program\$" <<<"$listing" || fail "$program: not mode 755"
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = helpview ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[ "$(field Suggests)" = dos2unix ] || fail "Suggests: $(field Suggests)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for library in libc6 libstdc++6; do
  grep -qxF "$library" <<<"$names" || fail "Depends lacks $library: $depends"
done
grep -Eq 'gtest|vterm|clang|asan' <<<"$names" && fail "Depends names a build or test package: $depends"
description=$(field Description)
[ "$(head -n1 <<<"$description")" = "full-screen help file viewer for text terminals" ] ||
  fail "Description summary: $(head -n1 <<<"$description")"
grep -q 'helpview-check' <<<"$description" || fail "the long description does not mention helpview-check"
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I"

dpkg-deb -x "$deb" "$work/tree"
"$work/tree/usr/bin/helpview-check" "$work/tree/usr/share/doc/helpview/guide.hlp" >/dev/null ||
  fail "the packaged checker does not pass the packaged guide"

[ "$failures" -eq 0 ] && echo "package $(basename "$deb") is right"
exit $((failures > 0))
