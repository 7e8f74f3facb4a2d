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
QUORVANT_LINUX_BUILD=$linux_build cmake --preset windows
cmake --build --preset windows

echo "== Testing under Wine, with the Windows checks"
# The unit tests run in a fresh prefix with a labelled drive, a CD, a network drive and a missing
# letter, and draw on Qt's offscreen platform (cmake/wine_run.sh hands it over): no display. The
# checks (scripts/windows_check.sh) make prefixes of their own. A test that hangs fails after its
# time instead of stalling the run. The windows' random session takes fewer steps than on Linux,
# where it runs in full twice: Wine is slower.
wine_prefix_with_drives wine
unset DISPLAY
export QUORVANT_SESSION_STEPS=400
QUORVANT_TEST_DRIVES=1 ctest --preset windows -j "$jobs"
