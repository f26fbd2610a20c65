# Bash completion for helpview and helpview-check.     -*- shell-script -*-
# SPDX-License-Identifier: MIT
#
# Help file names come first: *.hlp in any letter case, with the directories
# on the way to them. When no help file matches what is typed, any file does,
# since a help file may have any name. The options complete where an option
# can stand: for the viewer only as the whole command line (its arguments are
# one name, blanks and all), for the checker anywhere before --.

_helpview()
{
    local cur prev words cword
    _init_completion || return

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

    _filedir '@([hH][lL][pP])'
    local name
    for name in "${COMPREPLY[@]}"; do
        [[ -d $name ]] || return 0
    done
    COMPREPLY=()
    _filedir
} &&
    complete -F _helpview helpview helpview-check

# ex: filetype=sh
