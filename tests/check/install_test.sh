#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A DESTDIR install puts exactly the three programs, the manual pages, the
# guide (in share/helpview, where a lookup by name finds it), the UTF-8 and
# the builder's examples, the licence, the changelog and the bash completion
# (one file, linked for the other programs) in their places, with the same
# modes whatever the umask, and man finds the pages there.
# usage: install_test.sh BUILD_DIR SOURCE_DIR COMPLETION_DIR   (man as TOOL_MAN)
set -u
build=$1 source=$2 completions=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=/opt/helpview
# A umask that lets the group write, as many users have.
if ! (umask 0002 && DESTDIR=$work/root cmake --install "$build" --prefix "$prefix") >"$work/log" 2>&1; then
  cat "$work/log"; echo "FAIL: cmake --install"; exit 1
fi
root=$work/root$prefix

# Manual pages and the changelog are compressed when gzip is there, as it is
# on Debian.
gz=.gz
command -v gzip >/dev/null || gz=
case $completions in /*) ;; *) completions=$prefix/$completions ;; esac
expected=$(LC_ALL=C sort <<EOF
$prefix/bin/helpview
$prefix/bin/helpview-build
$prefix/bin/helpview-check
$prefix/share/doc/helpview/builder-example.hlp
$prefix/share/doc/helpview/builder-example.md
$prefix/share/doc/helpview/changelog$gz
$prefix/share/doc/helpview/copyright
$prefix/share/doc/helpview/utf8-example.hlp
$prefix/share/helpview/helpview.hlp
$prefix/share/man/man1/helpview-build.1$gz
$prefix/share/man/man1/helpview-check.1$gz
$prefix/share/man/man1/helpview.1$gz
$prefix/share/man/man5/helpview.5$gz
$completions/helpview
$completions/helpview-build
$completions/helpview-check
EOF
)
actual=$(cd "$work/root" && find . ! -type d | sed 's|^\.||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  fail "installed files differ"
  diff <(echo "$expected") <(echo "$actual") | sed 's/^/    /'
fi

# Folders and programs 755, every other file 644.
modes=$(cd "$work/root" && find . -mindepth 1 \( -type d ! -perm 755 -o \
          -type f -path "*$prefix/bin/*" ! -perm 755 -o -type f ! -path "*$prefix/bin/*" ! -perm 644 \) -printf '%m %p\n')
[ -z "$modes" ] || fail "modes other than 755 for folders and programs and 644 for files:"$'\n'"$modes"
cmp -s "$source/docs/guide.hlp" "$root/share/helpview/helpview.hlp" || fail "the guide differs"
for page in man1/helpview.1 man1/helpview-check.1 man1/helpview-build.1 man5/helpview.5; do
  installed=$root/share/man/$page$gz
  [ -f "$installed" ] || continue
  if [ -n "$gz" ]; then
    gzip -dc "$installed" | cmp -s - "$source/man/${page#*/}" || fail "$page differs from its source"
  fi
  name=${page#*/}
  found=$(MANPATH=$root/share/man "$TOOL_MAN" -w "${name##*.}" "${name%.*}" 2>/dev/null)
  [ "$found" = "$installed" ] || fail "man -w ${name##*.} ${name%.*} gives '$found'"
done

# One completion file, under the first program's name; the other programs'
# names link to it.
cmp -s "$source/completion/helpview.bash" "$work/root$completions/helpview" ||
  fail "the installed completion for helpview differs from its source"
[ -L "$work/root$completions/helpview" ] && fail "the completion for helpview is a link, not the file"
for program in helpview-check helpview-build; do
  link=$(readlink "$work/root$completions/$program")
  [ "$link" = helpview ] || fail "the completion for $program is not a link to helpview: '$link'"
done
for example in utf8-example.hlp builder-example.md builder-example.hlp; do
  cmp -s "$source/docs/$example" "$root/share/doc/helpview/$example" || fail "the installed $example differs"
done
"$root/bin/helpview-check" "$root/share/helpview/helpview.hlp" "$root/share/doc/helpview/utf8-example.hlp" \
  "$root/share/doc/helpview/builder-example.hlp" >/dev/null ||
  fail "the installed checker does not pass the installed guide and examples"

[ "$failures" -eq 0 ] && echo "install tree is right"
exit $((failures > 0))
