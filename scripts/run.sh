#!/usr/bin/env bash
# Builds Quorvant and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing "${BUILD_PACKAGES[@]}"

cmake --preset run
cmake --build --preset run

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show Quorvant on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "On a machine without one, start it in a virtual display:" >&2
    echo "    apt-get install xvfb && xvfb-run -s '-screen 0 1024x768x24 -dpi 96' build/quorvant" >&2
    exit 1
fi
exec ./build/quorvant "$@"
