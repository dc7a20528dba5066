# fish completion for kiv: its options, its verbs (read from `kiv --help`) and each verb's
# options (from `kiv VERB --help`), the categories of `kiv add` and the record numbers of
# `kiv delete`.

function __kiv_verbs
    kiv --help 2>/dev/null | sed -n '/^Verbs/,/^$/s/^  \([a-z][a-z-]*\).*/\1/p'
end

function __kiv_verb
    for word in (commandline -opc)[2..-1]
        if not string match -q -- '-*' $word
            echo $word
            return 0
        end
    end
    return 1
end

function __kiv_verb_options
    kiv (__kiv_verb) --help 2>/dev/null | tail -n +2 | string match -r -a -- '--[a-z][a-z-]*' | sort -u
end

complete -c kiv -f
complete -c kiv -n 'not __kiv_verb' -l data-dir -d 'the folder of the record files (--data-dir=DIR)'
complete -c kiv -n 'not __kiv_verb' -l autostart -x -a 'on off' -d 'start Kiv with the desktop, or no longer'
complete -c kiv -n 'not __kiv_verb' -l daily -x -a 'on off' -d 'check the day daily with a notification, or no longer'
complete -c kiv -n 'not __kiv_verb' -s h -l help -d 'display the help and exit'
complete -c kiv -n 'not __kiv_verb' -s V -l version -d 'output version information and exit'
complete -c kiv -n 'not __kiv_verb' -a '(__kiv_verbs) N'
complete -c kiv -n '__kiv_verb' -a '(__kiv_verb_options)'
complete -c kiv -n '__kiv_verb' -l category -x -a 'bill birthday computer income legal medical meeting general sports vehicle expenses anniversary wages court dental appointment misc hobbies travel'
complete -c kiv -n '__kiv_verb' -l date -x -a 'today tomorrow yesterday monday tuesday wednesday thursday friday saturday sunday'
complete -c kiv -n '__kiv_verb' -l month -x -a '1 2 3 4 5 6 7 8 9 10 11 12'
complete -c kiv -n '__kiv_verb' -l priority -x -a '0 1 2 3 4 5'
complete -c kiv -n '__fish_seen_subcommand_from delete' -a '(kiv list 2>/dev/null | string trim | string split -f1 " ")'
complete -c kiv -n '__fish_seen_subcommand_from export import' -F
