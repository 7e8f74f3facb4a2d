#!/usr/bin/env bash
# The real window of the Linux build in a virtual display with a window manager, as a user leaves
# and finds it: left at 1100 x 760 in a folder, it comes back at that size in that folder; with a
# damaged settings file it starts as on a first start, the file set aside.
# Usage: scripts/smoke_linux_window.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/quorvant-linux-window-XXXXXX)
export XDG_CONFIG_HOME=$work/config
cleanup() {
    [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
start_display "$work"
openbox >/dev/null 2>&1 &
wm=$!
mkdir -p "$work/Maps Ä/inner"
"$build/tests/write_test_pictures" "$work/Maps Ä" >/dev/null
title="Quorvant - eat 'em up, yum!"
fail() {
    import -window root "$build/linux-window-failed.png" 2>/dev/null || true
    echo "linux window run: $*" >&2
    exit 1
}
await() {
    local what=$1
    shift
    for _ in $(seq 150); do
        "$@" && return 0
        sleep 0.2
    done
    fail "waited in vain for $what"
}
# xdotool's search fails when a window it walks goes meanwhile (the splash closing): asked again.
main_window() { xdotool search --name "^$title\$" 2>/dev/null | head -n1 || true; }
shown() { [ -n "$(main_window)" ]; }
gone() { ! kill -0 "$program" 2>/dev/null; }
settings=$XDG_CONFIG_HOME/Quorvant/quorvant.conf
# start [ARGS]: the program, its window up; `main` is the window.
start() {
    "$build/quorvant" "$@" >"$work/run.log" 2>&1 &
    program=$!
    await "the main window" shown
    sleep 2
    main=$(main_window)
    [ -n "$main" ] || fail "the main window went"
}
# The user's way out: Ctrl+E on the window.
leave() {
    xdotool windowactivate --sync "$main" key ctrl+e 2>/dev/null || xdotool key ctrl+e
    await "the program's end" gone
    program=
}
size() { xdotool getwindowgeometry "$main" 2>/dev/null | sed -n 's/.*Geometry: //p' || true; }

start "$work/Maps Ä/tile1.bmp"
first=$(size)
xdotool windowsize "$main" 1100 760
sleep 1
leave
grep -q "^Folder=$work/Maps Ä\$" "$settings" || fail "the folder is not kept: $(cat "$settings")"

start
[ "$(size)" = 1100x760 ] || fail "the window came back at $(size), not 1100x760"
leave
grep -q "^Folder=$work/Maps Ä\$" "$settings" || fail "the folder did not come back"
echo "left at 1100x760 in 'Maps Ä', it came back so"

printf '\0\377garbage[' >"$settings"
start
[ "$(size)" = "$first" ] || fail "a damaged settings file gave $(size), not the first $first"
[ -f "$settings.damaged" ] || fail "the damaged settings file was not set aside"
leave
grep -q '^Format=1$' "$settings" || fail "no fresh settings were written"
echo "a damaged settings file is set aside and the window starts as at first ($first)"
