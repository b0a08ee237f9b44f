# SPDX-License-Identifier: MIT
# bash completion for asklet: the request words as the first argument, the
# option names, and the values of those that take a name, a number or a file.

_asklet() {
    # Words as Asklet takes them, split at blanks alone: bash splits at "="
    # too, and replaces only what follows it then.
    local line=${COMP_LINE:0:COMP_POINT}
    local current=${line##*[[:space:]]}
    local before=${line%"$current"}
    local -a earlier
    read -r -a earlier <<<"$before"
    local first=${earlier[1]:-}
    local request=${first,,}
    case $request in
        --help | -h | -help | --version) COMPREPLY=(); return ;;
    esac

    if [[ $current == -*=* ]]; then
        local name=${current%%=*}
        local value=${current#*=}
        local kept=
        [[ $COMP_WORDBREAKS == *=* ]] || kept="$name="
        local -a values=()
        case ${name,,} in
            -buttontype) values=(OK OKCANCEL YESNO YESNOCANCEL) ;;
            -defaultbutton) values=(1 2 3) ;;
            -icon) values=(QUESTION INFORMATION WARNING EXCLAMATION ERROR) ;;
            -paramfile | -command1 | -command2)
                local IFS=$'\n'
                compopt -o filenames 2>/dev/null
                COMPREPLY=($(compgen -f -- "$value"))
                return ;;
            *) COMPREPLY=(); return ;;
        esac
        COMPREPLY=($(compgen -W "${values[*]}" -P "$kept" -- "${value^^}"))
        return
    fi

    local -a words=(-buttonType= -defaultButton= -icon= -text= -caption= -newline= -timeout=)
    # A script's question starts no command.
    [[ $request == --ask ]] || words+=(-command1= -command2=)
    words+=(-paramFile=)
    if ((${#earlier[@]} <= 1)); then
        words+=(--ask --check --help -h -help --version)
    fi
    compopt -o nospace 2>/dev/null
    COMPREPLY=($(compgen -W "${words[*]}" -- "$current"))
    # An option name is done when it has its "=": the value follows at once.
    local reply
    for reply in "${COMPREPLY[@]}"; do
        [[ $reply == *= ]] || { compopt +o nospace 2>/dev/null; break; }
    done
}

complete -F _asklet asklet
