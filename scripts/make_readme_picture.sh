#!/usr/bin/env bash
# Makes docs/assembler.png, the README's picture of the Assembler tab, from a real session: a
# folder of drawn tiles opened in the tree, each tile clicked in the file list and added.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing "${BUILD_PACKAGES[@]}"
cmake --preset run
cmake --build --preset run --target make_screenshot
QT_QPA_PLATFORM=offscreen build/tests/make_screenshot docs/assembler.png
