#!/usr/bin/env bash
# Quorvant on Windows, from Linux: builds Qt for Windows, and zlib with libspng, once
# (scripts/build_qt_windows.sh, scripts/build_png_windows.sh, cached outside the repository),
# cross-builds the whole project against it with mingw-w64
# (build-windows/), runs every test under Wine in a fresh prefix that has a drive of each kind
# (the windows' tests on Qt's offscreen platform), checks that quorvant-tool.exe writes byte for
# byte what the Linux build's quorvant-tool writes, drives the real window under Wine in a virtual
# display, and makes the installer and the zip, installed and uninstalled under Wine.
# Usage: scripts/test_windows.sh [LINUX_BUILD]    (the Linux build to compare with; build/)
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
root=$PWD
source scripts/common.sh
install_missing "${WINDOWS_PACKAGES[@]}"
linux_build=$(cd "$caller" && cd "${1:-$root/build}" && pwd)
jobs=$(nproc)

qt=$(scripts/build_qt_windows.sh | tail -n1)
export QUORVANT_QT_WINDOWS=$qt
QUORVANT_PNG_WINDOWS=$(scripts/build_png_windows.sh | tail -n1)
export QUORVANT_PNG_WINDOWS

echo "== Cross-building for Windows against $qt (build-windows/)"
# A build folder made against another Qt (or none, before the windows were built for Windows),
# or another libspng, is made afresh: its cache would keep the old one.
if [ -f build-windows/CMakeCache.txt ] &&
    { ! grep -qxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" build-windows/CMakeCache.txt ||
      ! grep -qxF "PNG_WINDOWS_z:FILEPATH=$QUORVANT_PNG_WINDOWS/lib/libz.a" \
          build-windows/CMakeCache.txt; }; then
    rm -rf build-windows
fi
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-qt.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANT_CORE_ONLY=OFF -DQUORVANT_BENCH=OFF \
    -DQUORVANT_WERROR=ON -DQUORVANT_GTEST_SOURCES=/usr/src/googletest
cmake --build build-windows -j "$jobs"

echo "== A fresh Wine prefix with a labelled drive, a CD, a network drive and a missing letter"
fresh_wine_prefix wine
# The windows' tests draw on Qt's offscreen platform (cmake/wine_run.sh hands it over): no display.
unset DISPLAY
wine wineboot --init
mkdir -p "$work/maps" "$work/cd" "$work/net"
printf 'Map Disk' >"$work/maps/.windows-label"
printf 'GAME CD' >"$work/cd/.windows-label"
ln -sfn "$work/maps" "$WINEPREFIX/dosdevices/m:"
ln -sfn "$work/cd" "$WINEPREFIX/dosdevices/r:"
ln -sfn "$work/net" "$WINEPREFIX/dosdevices/n:"
rm -f "$WINEPREFIX/dosdevices/q:"
wine reg add 'HKLM\Software\Wine\Drives' /v r: /d cdrom /f >/dev/null
wine reg add 'HKLM\Software\Wine\Drives' /v n: /d network /f >/dev/null
# Hidden is an attribute, as on Windows, not a leading dot.
wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f >/dev/null
# A crash ends the test at once, without Wine's dialog waiting for someone to close it.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
# Wine reads the kinds of its drives when it starts.
wineserver -k || true
wineserver -w || true

echo "== Testing under Wine"
# A test that hangs fails after its time instead of stalling the run. The windows' random
# session takes fewer steps than on Linux, where it runs in full twice: Wine is slower.
export QUORVANT_SESSION_STEPS=400
QUORVANT_TEST_DRIVES=1 ctest --test-dir build-windows --output-on-failure -j "$jobs" --timeout 600

echo "== quorvant-tool.exe against the Linux build's quorvant-tool"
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

echo "== quorvant-tool.exe on drive letters and refusals"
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

# The real window, driven as a user drives it, then the installer and the zip.
scripts/smoke_windows_window.sh "$linux_build"
scripts/windows_package.sh
