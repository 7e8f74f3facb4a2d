#!/usr/bin/env bash
# The quick loop: builds the Linux side into build/ with warnings as errors and runs its tests,
# a few minutes on two cores once built. Arguments go to ctest, so one test runs by name:
#   scripts/test_linux.sh -R tools_tests
# scripts/test.sh runs this first, then everything else.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing "${BUILD_PACKAGES[@]}"

echo "== Building and testing (build/)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANT_WERROR=ON
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
