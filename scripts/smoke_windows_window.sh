#!/usr/bin/env bash
# The real window of the Windows build under Wine, in a virtual display with a window manager,
# driven as a user drives it (xdotool: the tree, the list, Add, Save, the Ripper tab, the rip,
# Alt+F4): the tileset it saves and the tiles it rips must be byte for byte what
# quorvant-tool.exe writes for the same tiles (a name typed as .png or .PNG with the dialog's type
# "*.bmp" giving a PNG file of that very name, a rip named g.png the PNG tiles g1.png and on), a
# completed name must be asked about before it replaces a file, and the program must end cleanly.
# Screenshots of each stage are left in build-windows/smoke/.
# Usage: scripts/smoke_windows_window.sh LINUX_BUILD    (its write_test_pictures makes the tiles)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/common.sh
linux_build=$(cd "$1" && pwd)
shots=$root/build-windows/smoke
rm -rf "$shots"
mkdir -p "$shots"

fresh_wine_prefix smoke
cleanup() {
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
}
start_display "$work"
openbox >/dev/null 2>&1 &
wm=$!
boot_wine_prefix
# Drive M: holds three tiles and a tileset; out\ takes the rip.
"$linux_build/tests/write_test_pictures" "$work/in" >/dev/null
mkdir -p "$work/maps/out" "$work/maps/rippng"
cp "$work/in/tile1.bmp" "$work/in/tile2.bmp" "$work/in/tile3.bmp" "$work/in/set.bmp" "$work/maps/"
ln -sfn "$work/maps" "$WINEPREFIX/dosdevices/m:"
printf 'Map Disk' >"$work/maps/.windows-label"
wineserver -k || true
wineserver -w || true

shot() { import -window root "$shots/$1.png" 2>/dev/null || true; }
fail() {
    shot failed
    echo "window smoke run: $*; drive M: holds:" >&2
    (cd "$work/maps" && find . -type f | sort) >&2
    echo "and the windows shown are:" >&2
    for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        xdotool getwindowname "$window" 2>/dev/null || true
    done >&2
    exit 1
}
# Waits up to 60 s for a condition.
await() {
    local what=$1
    shift
    for _ in $(seq 300); do
        "$@" && return 0
        sleep 0.2
    done
    fail "waited in vain for $what"
}
window_shown() { xdotool search --name "^$1\$" >/dev/null 2>&1; }
# The program's box, once it is up, answered with a key.
answer_box() {
    await "the program's box" window_shown Quorvant
    xdotool search --name '^Quorvant$' windowactivate --sync 2>/dev/null || true
    xdotool key "$1"
}
# A click at a point of the main window's client area: the window's own layout, in pixels.
click() {
    # Under Wine the window may lose the focus for a moment (to a tooltip, a mapping window):
    # each click takes it back first, so the keys after it reach the window.
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool mousemove --window "$main" "$1" "$2" click 1
    sleep 0.5
}

(cd "$work" && exec wine "$root/build-windows/quorvant.exe" >"$work/run.log" 2>&1) &
program=$!
await "the main window" window_shown "Quorvant - eat 'em up, yum!"
main=$(xdotool search --name "^Quorvant - eat 'em up, yum!\$" 2>/dev/null | head -n1 || true)
xdotool windowactivate --sync "$main" 2>/dev/null || true
sleep 2
shot started

# The tree: C:, then M:. The keyboard goes down to M:, whose tiles the list then shows.
click 99 120
xdotool key Home Down
sleep 2
shot tree
# Each of the three tiles: a click on the list's first entry, Down to the tile, "Add to tileset".
for row in 0 1 2; do
    click 42 383
    for _ in $(seq "$row"); do
        xdotool key Down
        sleep 0.3
    done
    click 502 466
done
shot added
# Save: the file dialog takes the whole name, then the box says it is saved. The dialog's type
# stays "*.bmp": a name of ours keeps its extension in any case, a bare one takes the type's.
type_in_save_dialog() { # type_in_save_dialog NAME [KEY...]: the keys, then NAME and Enter
    click 502 506
    await "the save dialog" window_shown "Tileset File..."
    sleep 1
    [ $# -gt 1 ] && xdotool key "${@:2}"
    xdotool key End shift+Home BackSpace # the name the dialog offers goes
    xdotool type --delay 50 "$1"
    xdotool key Return
}
save_as() { # save_as TYPED FILE [KEY...]: FILE on drive M: is what the dialog's TYPED saves
    type_in_save_dialog "$1" "${@:3}"
    await "the tileset saved as $2" test -s "$work/maps/$2"
    sleep 1
    shot "saved-$2"
    answer_box Return # "File saved."
    sleep 1
}
save_as 'M:\smoke.bmp' smoke.bmp
save_as 'M:\x.png' x.png
save_as 'M:\y.PNG' y.PNG
save_as 'M:\z' z.bmp
# A completed name that is there already: the program asks over the dialog, whose title the box
# bears. No leaves the file and the dialog open; Yes replaces it.
asked() { [ "$(xdotool search --onlyvisible --name '^Tileset File[.][.][.]$' | wc -l)" -ge 2 ]; }
cp "$work/maps/tile1.bmp" "$work/maps/z.bmp"
type_in_save_dialog 'M:\z'
await "the question before z.bmp is replaced" asked
shot replace-asked
xdotool key n
sleep 1
window_shown "Tileset File..." || fail "the dialog closed after No"
xdotool key Escape
sleep 1
cmp -s "$work/maps/z.bmp" "$work/maps/tile1.bmp" || fail "z.bmp was replaced after No"
type_in_save_dialog 'M:\z'
await "the question before z.bmp is replaced" asked
xdotool key y
await "z.bmp replaced" eval '! cmp -s "$work/maps/z.bmp" "$work/maps/tile1.bmp"'
sleep 1
answer_box Return # "File saved."
sleep 1
# With "*.png" chosen (Tab from the name to the type, Down) a bare name takes .png.
save_as 'M:\w' w.png Tab Down shift+Tab

# The Ripper tab (Ctrl+Tab), set.bmp chosen in its list, ripped to M:\out\grass.bmp.
xdotool key ctrl+Tab
sleep 1
click 42 383
shot ripper
click 318 551
sleep 1
answer_box Return # "Please select the folder..."
await "the rip's dialog" window_shown "Tileset File..."
sleep 1
xdotool key End shift+Home BackSpace
xdotool type --delay 50 'M:\out\grass.bmp'
xdotool key Return
await "the ripped tiles" test -s "$work/maps/out/grass6.bmp"
sleep 1
shot ripped
answer_box Return # "Tiles Ripped."
# Again as PNG files: the number goes before the typed .png.
sleep 1
click 318 551
sleep 1
answer_box Return # "Please select the folder..."
await "the second rip's dialog" window_shown "Tileset File..."
sleep 1
xdotool key End shift+Home BackSpace
xdotool type --delay 50 'M:\rippng\g.png'
xdotool key Return
await "the ripped PNG tiles" test -s "$work/maps/rippng/g6.png"
sleep 1
shot ripped-png
answer_box Return # "Tiles Ripped."
# The window manager's close (Alt+F4) ends the program: the grid is saved, so nothing is asked.
sleep 1
xdotool windowactivate --sync "$main" key alt+F4 2>/dev/null || xdotool key alt+F4
await "the program's end" eval '! kill -0 "$program" 2>/dev/null'
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"

echo "== The window's files against quorvant-tool.exe's"
tool() { (cd "$work" && wine "$root/build-windows/quorvant-tool.exe" "$@" >/dev/null); }
mkdir -p "$work/expected"
tool assemble -o 'M:\expected-set.bmp' 'M:\tile1.bmp' 'M:\tile2.bmp' 'M:\tile3.bmp'
cmp "$work/maps/smoke.bmp" "$work/maps/expected-set.bmp" ||
    fail "the saved tileset differs from quorvant-tool's"
tool assemble -o 'M:\expected-set.png' 'M:\tile1.bmp' 'M:\tile2.bmp' 'M:\tile3.bmp'
is_png() { [ "$(head -c 4 "$1" | od -An -tx1 | tr -d ' ')" = 89504e47 ]; }
for saved in x.png y.PNG w.png; do
    is_png "$work/maps/$saved" || fail "$saved is no PNG file"
    cmp "$work/maps/$saved" "$work/maps/expected-set.png" ||
        fail "the tileset saved as $saved differs from quorvant-tool's"
done
cmp "$work/maps/z.bmp" "$work/maps/expected-set.bmp" ||
    fail "the tileset saved as z.bmp differs from quorvant-tool's"
mkdir -p "$work/maps/expected" "$work/maps/expected-png"
tool rip 'M:\set.bmp' 'M:\expected\grass.bmp'
diff -r "$work/maps/out" "$work/maps/expected" || fail "the ripped tiles differ from quorvant-tool's"
tool rip 'M:\set.bmp' 'M:\expected-png\g.png'
is_png "$work/maps/rippng/g1.png" || fail "the tile g1.png is no PNG file"
diff -r "$work/maps/rippng" "$work/maps/expected-png" ||
    fail "the ripped PNG tiles differ from quorvant-tool's"
echo "the window saved and ripped what quorvant-tool.exe writes ($(ls "$work/maps/out" | wc -l) tiles)"

echo "== What the window keeps: the user's registry, or beside the program when it is portable"
settings='HKCU\Software\Quorvant\quorvant'
wine reg query "$settings\\Tree" /v Folder | tr -d '\r' | grep -q 'M:' ||
    fail "the folder the user was in is not kept in $settings"
wine reg query "$settings\\Window" /v Place >/dev/null || fail "the window's place is not kept"
# The zip's way: the marker beside quorvant.exe keeps everything in quorvant.ini there.
portable=$work/portable
mkdir -p "$portable"
(cd "$root/build-windows" && cp -r quorvant.exe ./*.dll platforms styles imageformats "$portable/")
touch "$portable/quorvant-portable.txt"
wine reg delete 'HKCU\Software\Quorvant' /f >/dev/null 2>&1 || true
(cd "$work" && exec wine "$portable/quorvant.exe" >"$work/portable.log" 2>&1) &
program=$!
await "the portable window" window_shown "Quorvant - eat 'em up, yum!"
main=$(xdotool search --name "^Quorvant - eat 'em up, yum!\$" 2>/dev/null | head -n1 || true)
sleep 2
shot portable
xdotool windowactivate --sync "$main" key alt+F4 2>/dev/null || xdotool key alt+F4
await "the portable program's end" eval '! kill -0 "$program" 2>/dev/null'
wait "$program" || true
grep -q '^Format=1' "$portable/quorvant.ini" 2>/dev/null ||
    fail "the portable program kept no quorvant.ini beside itself"
if wine reg query "$settings" >/dev/null 2>&1; then
    fail "the portable program wrote into the registry"
fi
echo "kept in the registry, and in quorvant.ini beside a portable quorvant.exe, nowhere else"
