# Bash completion for helpview, helpview-check and helpview-build.     -*- shell-script -*-
# SPDX-License-Identifier: MIT
#
# Help file names come first: *.hlp in any letter case, with the directories
# on the way to them; the viewer's also the files it converts (*.md,
# *.markdown, manual pages *.1 to *.9, *.gz). When none matches what is
# typed, any file does, since a help file may have any name. The options
# complete where an option can stand: for the viewer only as the whole
# command line (its arguments are one name, blanks and all), for the checker
# anywhere before --. The builder completes Markdown files the same way, and
# its options' values.

_helpview()
{
    local cur prev words cword
    _init_completion || return

    # helpview-build takes Markdown, its options anywhere before --.
    if [[ $1 == helpview-build ]]; then
        case $prev in
        -o | --output)
            _filedir '@([hH][lL][pP])'
            return
            ;;
        --encoding)
            COMPREPLY=($(compgen -W "auto cp437 utf-8" -- "$cur"))
            return
            ;;
        --man)
            _filedir '@([1-9]|[1-9].gz)'
            return
            ;;
        --title) return ;;
        esac
        local j
        for ((j = 1; j < cword; j++)); do
            [[ ${words[j]} == -- ]] && break
        done
        if ((j == cword)) && [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "-o --output --title --encoding --man --help --version --" -- "$cur"))
            return
        fi
        _filedir '@([mM][dD]|[mM][aA][rR][kK][dD][oO][wW][nN])'
        _helpview_any_file_unless_matched
        return
    fi

    local i=1
    if [[ $1 == helpview-check ]]; then
        for ((; i < cword; i++)); do
            [[ ${words[i]} == -- ]] && break
        done
    fi
    if ((i == cword)) && [[ $cur == -* ]]; then
        local options="--help --version"
        [[ $1 == helpview-check ]] && options+=" --"
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    if [[ $1 == helpview-check ]]; then
        _filedir '@([hH][lL][pP])'
    else
        _filedir '@([hH][lL][pP]|md|markdown|[1-9]|gz)'
    fi
    _helpview_any_file_unless_matched
} &&
    complete -F _helpview helpview helpview-check helpview-build

# A file of the kind asked for keeps the offer; directories alone give way
# to any file, since a document may have any name.
_helpview_any_file_unless_matched()
{
    local name
    for name in "${COMPREPLY[@]}"; do
        [[ -d $name ]] || return 0
    done
    COMPREPLY=()
    _filedir
}

# ex: filetype=sh
