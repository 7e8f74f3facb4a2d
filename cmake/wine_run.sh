#!/bin/sh
# How ctest starts the Windows build's programs under Wine. Wine keeps every variable whose name
# begins with QT_ from Windows programs, so that the host's Qt settings stay the host's; the ones
# a test chooses (its platform, its scale and how Qt rounds it) are set by a batch file that then
# starts the program.
set -eu
program=$1
shift
batch=$(mktemp "${TMPDIR:-/tmp}/quorvant-run-XXXXXX")
trap 'rm -f "$batch" "$batch.bat"' EXIT
{
    echo "@echo off"
    for name in QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCALE_FACTOR_ROUNDING_POLICY \
        QT_DPI_ADJUSTMENT_POLICY; do
        eval "value=\${$name-}"
        [ -n "$value" ] && printf 'set "%s=%s"\n' "$name" "$value"
    done
    printf '"%s" %%*\n' "$(winepath -w "$program")"
} >"$batch.bat"
wine cmd /c "$(winepath -w "$batch.bat")" "$@"
