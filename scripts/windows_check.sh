#!/usr/bin/env bash
# One check of the Windows build (build-windows/) beside its unit tests, by name; ctest runs each
# as windows_check_NAME, so `ctest --test-dir build-windows -R windows_check_window` runs one:
#   tool_matches_linux  quorvant-tool.exe writes and prints what the Linux build's quorvant-tool
#                       does for the same pictures
#   tool_drive_letters  it writes to a drive letter and refuses a missing drive, a bad name and
#                       a device
#   tool_ctrl_c         Ctrl+C in the middle of a write leaves no temporary file
#   window              the real window driven under Wine (scripts/smoke_windows_window.sh)
#   package             the installer and the zip made and tried (scripts/windows_package.sh)
# Each runs in a fresh Wine prefix of its own.
# Usage: scripts/windows_check.sh NAME LINUX_BUILD
set -euo pipefail
check=$1
linux_build=$(cd "$2" && pwd)
cd "$(dirname "$0")/.."
root=$PWD
source scripts/common.sh
# A step that fails says which it was, as a check that ends with no word tells nothing.
trap 'echo "windows check $check: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

case $check in
tool_matches_linux)
    fresh_wine_prefix tool
    boot_wine_prefix
    "$linux_build/tests/write_test_pictures" "$work/in"
    # Each side runs the same commands in a folder of its own; what they print and their exit
    # statuses go to a log beside it.
    jobs_of() {
        local tool=("$@") picture
        mkdir -p out
        cd out
        run() {
            local status=0
            "${tool[@]}" "$@" >>../log 2>&1 || status=$?
            echo "exit $status" >>../log
        }
        run probe ../../in/*.bmp ../../in/samples/*.bmp ../../in/samples/*.png
        for picture in ../../in/samples/*.bmp; do
            run convert "$picture" "converted-$(basename "$picture")"
        done
        # The same PNG files give the same BMP files.
        for picture in ../../in/samples/*.png; do
            run convert "$picture" "converted-$(basename "$picture" .png).bmp"
        done
        run palette ../../in/set.bmp set.gpl
        run palette ../../in/samples/indexed-4.png indexed-4.pal
        run palette ../../in/set.bmp set.act
        run convert ../../in/odd.bmp odd.bmp
        run convert ../../in/tile1.bmp "grün 🙂.bmp"
        run rip ../../in/set.bmp "草地 🙂.bmp"
        run assemble -o assembled.bmp ../../in/tile1.bmp ../../in/tile2.bmp ../../in/tile3.bmp
        run assemble --report -o again.bmp --from assembled.bmp ../../in/tile3.bmp
        run greyscale ../../in/tile3.bmp grey.bmp
        run rotate cw ../../in/odd.bmp rotated.bmp
        cd ..
    }
    mkdir -p "$work/linux" "$work/windows"
    (cd "$work/linux" && jobs_of "$linux_build/quorvant-tool")
    (cd "$work/windows" && jobs_of wine "$root/build-windows/quorvant-tool.exe")
    # Windows' console ends its lines with CR LF.
    tr -d '\r' <"$work/windows/log" >"$work/windows/log.lf"
    diff -u "$work/linux/log" "$work/windows/log.lf"
    diff -r "$work/linux/out" "$work/windows/out"
    echo "same output, same files: $(find "$work/linux/out" -type f | wc -l) files"

    ;;
tool_drive_letters)
    wine_prefix_with_drives drives
    "$linux_build/tests/write_test_pictures" "$work/in" >/dev/null
    windows_tool() { wine "$root/build-windows/quorvant-tool.exe" "$@" 2>&1 | tr -d '\r'; }
    expect() { # expect TEXT COMMAND...: the command fails and says TEXT
        local text=$1 said
        shift
        if said=$(windows_tool "$@"); then
            echo "expected a failure from: $*" >&2
            exit 1
        fi
        grep -qF -- "$text" <<<"$said" || {
            echo "expected '$text' from: $*, got: $said" >&2
            exit 1
        }
    }
    windows_tool convert "$work/in/tile1.bmp" 'M:\Ärger 🙂.bmp' >/dev/null
    cmp "$work/in/tile1.bmp" "$work/maps/Ärger 🙂.bmp"
    expect 'Q:\maps\a.bmp: Path not found' probe 'Q:\maps\a.bmp'
    expect 'a<b.bmp: Bad file name' convert "$work/in/tile1.bmp" 'M:\a<b.bmp'
    expect 'NUL: This is a device' convert "$work/in/tile1.bmp" NUL
    echo "drive M: written, missing drive, bad name and device refused"

    ;;
tool_ctrl_c)
    fresh_wine_prefix ctrl-c
    boot_wine_prefix
    "$linux_build/tests/write_test_pictures" "$work/in" >/dev/null
    # Ctrl+C (Wine turns SIGINT into it) in the middle of a write of 2.7 GB leaves no temporary file,
    # and the status says the tool was interrupted.
    mkdir "$work/interrupted"
    (cd "$work/interrupted" &&
        exec wine "$root/build-windows/quorvant-tool.exe" resample 30000 30000 \
            "$work/in/tile3.bmp" big.bmp) &
    tool=$!
    for _ in $(seq 600); do
        compgen -G "$work/interrupted/.quorvant-*" >/dev/null && break
        sleep 0.1
    done
    compgen -G "$work/interrupted/.quorvant-*" >/dev/null || {
        echo "the tool's temporary file never appeared" >&2
        exit 1
    }
    pkill -INT -f "resample 30000 30000 $work/in/tile3.bmp"
    status=0
    wait "$tool" || status=$?
    # The file goes when Wine has closed the last handle: give it a moment.
    for _ in $(seq 30); do
        [ -z "$(ls -A "$work/interrupted")" ] && break
        sleep 0.1
    done
    # 58: the low byte of STATUS_CONTROL_C_EXIT, 0xC000013A.
    if [ "$status" -ne 58 ] || [ -n "$(ls -A "$work/interrupted")" ]; then
        echo "Ctrl+C: status $status, left: $(ls -A "$work/interrupted")" >&2
        exit 1
    fi
    echo "Ctrl+C mid-write: status $status, nothing left behind"

    ;;
window)
    exec scripts/smoke_windows_window.sh "$linux_build"
    ;;
package)
    exec scripts/windows_package.sh
    ;;
*)
    echo "no such check: $check" >&2
    exit 2
    ;;
esac
