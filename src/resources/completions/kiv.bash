# bash completion for kiv: its options, its verbs and each verb's options, the categories of
# `kiv add` and the record numbers of `kiv delete`. The verbs and their options are read
# from `kiv --help` and `kiv VERB --help`, so they are always those of the installed kiv.

_kiv_verbs() {
    "$1" --help 2>/dev/null | sed -n '/^Verbs/,/^$/s/^  \([a-z][a-z-]*\).*/\1/p'
}

_kiv_verb_options() {
    # The lines after the usage line, which names kiv's own --data-dir.
    "$1" "$2" --help 2>/dev/null | tail -n +2 | grep -o -- '--[a-z][a-z-]*' | sort -u
}

_kiv() {
    local cur prev program verb="" i
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev="${COMP_WORDS[COMP_CWORD-1]}"
    program="${COMP_WORDS[0]}"
    command -v "$program" >/dev/null 2>&1 || program=kiv
    COMPREPLY=()

    for ((i = 1; i < COMP_CWORD; i++)); do
        case "${COMP_WORDS[i]}" in
            -*) ;;
            *) verb="${COMP_WORDS[i]}"; break ;;
        esac
    done

    if [ -z "$verb" ]; then
        case "$prev" in
            --autostart | --daily) COMPREPLY=($(compgen -W "on off" -- "$cur")); return ;;
        esac
        case "$cur" in
            --data-dir=*)
                compopt -o filenames 2>/dev/null
                COMPREPLY=($(compgen -d -P "--data-dir=" -- "${cur#--data-dir=}"))
                return ;;
            -*) COMPREPLY=($(compgen -W "--data-dir --data-dir= --autostart --daily --help --version" -- "$cur"))
                return ;;
        esac
        COMPREPLY=($(compgen -W "$(_kiv_verbs "$program") N" -- "$cur"))
        return
    fi

    case "$prev" in
        --category)
            COMPREPLY=($(compgen -W "bill birthday computer income legal medical meeting general sports vehicle
                expenses anniversary wages court dental appointment misc hobbies travel" -- "$cur"))
            return ;;
        --date)
            COMPREPLY=($(compgen -W "today tomorrow yesterday monday tuesday wednesday thursday friday saturday
                sunday" -- "$cur"))
            return ;;
        --month) COMPREPLY=($(compgen -W "1 2 3 4 5 6 7 8 9 10 11 12" -- "$cur")); return ;;
        --priority) COMPREPLY=($(compgen -W "0 1 2 3 4 5" -- "$cur")); return ;;
    esac
    case "$cur" in
        -*) COMPREPLY=($(compgen -W "$(_kiv_verb_options "$program" "$verb")" -- "$cur")); return ;;
    esac
    case "$verb" in
        delete)
            # The record numbers, as kiv list shows them: one read of the event file.
            COMPREPLY=($(compgen -W "$("$program" list 2>/dev/null | awk '{print $1}')" -- "$cur")) ;;
        export | import)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur")) ;;
    esac
}

complete -F _kiv kiv
