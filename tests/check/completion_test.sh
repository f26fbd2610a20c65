#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion as installed: bash-completion loads it for either
# command from where the install puts it, and it offers help files and
# directories first (for the viewer also the files it converts), any file
# when none matches, and the options.
# usage: completion_test.sh BUILD_DIR COMPLETION_DIR BASH_COMPLETION_SCRIPT
set -u
build=$1 completions=$2 bash_completion=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! DESTDIR=$work/root cmake --install "$build" --prefix /usr >"$work/log" 2>&1; then
  cat "$work/log"; echo "FAIL: cmake --install"; exit 1
fi
case $completions in /*) ;; *) completions=/usr/$completions ;; esac
data_dir=${completions%/bash-completion/completions}
[ "$data_dir" != "$completions" ] ||
  fail "$completions is not a bash-completion/completions directory, where bash-completion looks"

mkdir -p "$work/files/docs" "$work/files/sub"
cd "$work/files" || exit 1
touch -- a.hlp B.HLP c.Hlp notes.txt summary.txt "my guide.hlp" -x.hlp docs/guide.hlp sub/readme README.md \
  CHANGES.Markdown ls.1 printf.3.gz NEWS.md.gz

# complete COMMAND WORD...: what the completion offers for the last word,
# sorted, one per line, in a shell where bash-completion loads it on demand.
complete_words() {
  XDG_DATA_DIRS=$work/root$data_dir BASH_COMPLETION_USER_DIR=$work/none \
    "$TOOL_BASH" --norc --noprofile -c '
      source "$1"; shift
      __load_completion "$1" || { echo "not loaded"; exit; }
      registered=$(complete -p "$1")
      [ "$registered" = "complete -F _helpview $1" ] || { echo "registered as: $registered"; exit; }
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
      COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
      _helpview "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort' bash "$bash_completion" "$@"
}

help_and_dirs='-x.hlp
B.HLP
a.hlp
c.Hlp
docs
my guide.hlp
sub'
while IFS='|' read -r what expected words; do
  read -r -a line <<<"$words"
  [ "${line[-1]}" = '""' ] && line[-1]=
  actual=$(complete_words "${line[@]}")
  expected=${expected//;/$'\n'}
  [ "$expected" = HELP_AND_DIRS ] && expected=$help_and_dirs
  if [ "$actual" != "$expected" ]; then
    fail "$what: ${line[*]}"
    diff <(echo "$expected") <(echo "$actual") | sed 's/^/    /'
  fi
done <<'CASES'
help files and directories, any letter case|HELP_AND_DIRS|helpview-check ""
the viewer's also Markdown, manual pages and .gz|-x.hlp;B.HLP;NEWS.md.gz;README.md;a.hlp;c.Hlp;docs;ls.1;my guide.hlp;printf.3.gz;sub|helpview ""
each name of the checker|HELP_AND_DIRS|helpview-check a.hlp ""
no help file matches: any file|notes.txt|helpview n
only a directory matches: any file|sub;summary.txt|helpview-check s
inside a directory|docs/guide.hlp|helpview docs/
the viewer's options|--help;--version|helpview -
the viewer's options only as the whole line|-x.hlp|helpview a.hlp -
the checker's options|--;--help;--version|helpview-check --
after -- a name, not an option|-x.hlp|helpview-check -- -
the builder's input: Markdown|README.md|helpview-build R
Markdown in any letter case and directories, no other file|CHANGES.Markdown;README.md;docs;sub|helpview-build ""
no Markdown file matches: any file|a.hlp|helpview-build a
its output: help files|B.HLP|helpview-build -o B
its encodings|auto;cp437;utf-8|helpview-build --encoding ""
its manual page: page sources, plain or compressed|docs;ls.1;printf.3.gz;sub|helpview-build --man ""
the builder's options|--;--encoding;--help;--man;--output;--title;--version|helpview-build --
CASES

[ "$failures" -eq 0 ] && echo "bash completion is right"
exit $((failures > 0))
