# bash completion for zandrilo and zandrilo-tool                -*- shell-script -*-
#
# Installed under both names in share/bash-completion/completions, where
# bash-completion loads a command's file when that command is first
# completed; each copy sets up both commands.

# Sets COMPREPLY to the folders, and the files matching the glob $2 ('*'
# for any), whose names start with $1.
_zandrilo_paths()
{
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    if [[ $2 == '*' ]]; then
        COMPREPLY=($(compgen -f -- "$1"))
        return
    fi
    COMPREPLY=($(compgen -d -- "$1"))
    if [[ -n $2 ]]; then
        COMPREPLY+=($(compgen -f -X "!$2" -- "$1"))
    fi
}

_zandrilo()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        --base) _zandrilo_paths "$cur"; return ;;
        --record) _zandrilo_paths "$cur" '*'; return ;;
        --playtest) _zandrilo_paths "$cur" '*.json'; return ;;
        --from) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--base --record --playtest --from --help --version' -- "$cur"))
        return
    fi
    _zandrilo_paths "$cur" '*.json'
}

_zandrilo_tool()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W 'fmt history check sim solve bench-play bench-list bench-editor bench-save bench-analysis bench-present drive
            monkey --help --version' -- "$cur"))
        return
    fi
    local command=${COMP_WORDS[1]} options operand='*.json'
    case $command in
        fmt) options='--check --base' ;;
        history) options='--restore --force --to --base --deleted' ;;
        check) options='--solve --all' ;;
        sim) options='--input --frames --summary --shot --settings --from --video' ;;
        solve) options='--out --max-frames --settings --stats --windows --spread --picture --video' ;;
        bench-play) options='--input --frames --settings' ;;
        bench-list) options='--frames' operand= ;;
        bench-editor) options='--frames' ;;
        bench-save) options='--saves' ;;
        bench-analysis) options='--edits' ;;
        bench-present) options='--size --frames' operand=none ;;
        drive) options='--base --open --shot --frames' operand='*' ;;
        monkey) options='--seed --events --base --start --out' operand=none ;;
        *) return ;;
    esac
    # --shot F:FILE: bash splits the word at the colon, and the file follows it.
    if [[ $prev == : && ${COMP_WORDS[COMP_CWORD-3]} == --shot ]]; then
        _zandrilo_paths "$cur" '*.png'
        return
    fi
    case $prev in
        --frames | --max-frames | --saves | --size | --seed | --events | --shot | --restore | --from | --spread | --edits) return ;;
        --start)
            COMPREPLY=($(compgen -W 'shipped empty missing hostile readonly badsettings' -- "$cur"))
            return
            ;;
        --base) _zandrilo_paths "$cur"; return ;;
        --open | --settings) _zandrilo_paths "$cur" '*.json'; return ;;
        --input | --out | --to) _zandrilo_paths "$cur" '*'; return ;;
        --picture) _zandrilo_paths "$cur" '*.png'; return ;;
        --video) _zandrilo_paths "$cur" '*.mp4'; return ;;
    esac
    if [[ $cur == -* || $operand == none ]]; then
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        return
    fi
    _zandrilo_paths "$cur" "$operand"
}

complete -F _zandrilo zandrilo
complete -F _zandrilo_tool zandrilo-tool
