# Bash completion for quorvant-tool: its commands, then each command's options and files.
_quorvant_tool()
{
    local current previous command
    current=${COMP_WORDS[COMP_CWORD]}
    previous=${COMP_WORDS[COMP_CWORD-1]}
    command=${COMP_WORDS[1]}
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "probe convert rip assemble palette report diff renumber build greyscale mosaic resample rotate --help --version" -- "$current"))
        return
    fi
    case "$previous" in
        --palette)
            local extension
            COMPREPLY=($(compgen -d -- "$current"))
            for extension in gpl pal act bmp png GPL PAL ACT BMP PNG; do
                COMPREPLY+=($(compgen -f -X "!*.$extension" -- "$current"))
            done
            compopt -o filenames 2>/dev/null
            return
            ;;
        -o|--tiles-of)
            COMPREPLY=($(compgen -f -X '!*.[bB][mM][pP]' -- "$current") $(compgen -d -- "$current"))
            compopt -o filenames 2>/dev/null
            return
            ;;
        --from)
            COMPREPLY=($(compgen -f -X '!*.[bB][mM][pP]' -- "$current")
                       $(compgen -f -X '!*.[pP][nN][gG]' -- "$current") $(compgen -d -- "$current"))
            compopt -o filenames 2>/dev/null
            return
            ;;
    esac
    case "$command" in
        assemble)
            if [[ $current == -* ]]; then
                COMPREPLY=($(compgen -W "-o --from --palette --report --tiles-of --help" -- "$current"))
                return
            fi
            ;;
        rip)
            if [[ $current == -* ]]; then
                COMPREPLY=($(compgen -W "--digits --skip-blank --help" -- "$current"))
                return
            fi
            ;;
        palette)
            if [ "$COMP_CWORD" -eq 3 ]; then
                local extension
                COMPREPLY=($(compgen -d -- "$current"))
                for extension in gpl pal act; do
                    COMPREPLY+=($(compgen -f -X "!*.$extension" -- "$current"))
                done
                compopt -o filenames 2>/dev/null
                return
            fi
            ;;
        rotate)
            if [ "$COMP_CWORD" -eq 2 ]; then
                COMPREPLY=($(compgen -W "cw ccw" -- "$current"))
                return
            fi
            ;;
    esac
    if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "--help" -- "$current"))
        return
    fi
    # Pictures are read from BMP and PNG files.
    COMPREPLY=($(compgen -f -X '!*.[bB][mM][pP]' -- "$current")
               $(compgen -f -X '!*.[pP][nN][gG]' -- "$current") $(compgen -d -- "$current"))
    compopt -o filenames 2>/dev/null
}
complete -F _quorvant_tool quorvant-tool
