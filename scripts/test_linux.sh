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
# The presets of CMakePresets.json; ctest takes as many tests at once as there are cores.
export CTEST_PARALLEL_LEVEL=$(nproc)
if [ $# -eq 0 ]; then
    cmake --workflow --preset linux
else
    cmake --preset linux
    cmake --build --preset linux
    ctest --preset linux "$@"
fi
