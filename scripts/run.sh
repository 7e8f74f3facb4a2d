#!/usr/bin/env bash
# Builds Quorvant and starts it. Until the main window lands, it builds everything and shows what
# the command-line companion can do.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing "${BUILD_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
./build/quorvant-tool --help
