#!/usr/bin/env bash
# Builds Quorvant and runs every test: the format gate, the whole suite built with warnings as
# errors, the Debian package built and checked by Debian's validators, the whole project
# cross-built for Windows against a Qt for Windows built once from Debian's source, tested under
# Wine with its window driven and its installer tried, then the whole suite again, the windows'
# random session among it, and the BMP and PNG readers' fuzzers under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev clang-format \
    "${PACKAGE_CHECK_PACKAGES[@]}" xvfb openbox xdotool imagemagick

jobs=$(nproc)

echo "== Format"
scripts/check_format.sh

scripts/test_linux.sh
echo "== The window under a window manager: what it keeps between runs"
scripts/smoke_linux_window.sh build
scripts/check_package.sh build

# The Windows side, cross-built and tested under Wine, its tool compared with this build's,
# its window driven, its installer and zip made and tried.
scripts/test_windows.sh build

echo "== Building and testing under the sanitizers, with the fuzzers (build-sanitize/)"
CTEST_PARALLEL_LEVEL=$jobs cmake --workflow --preset sanitize
