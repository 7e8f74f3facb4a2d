#!/usr/bin/env bash
# Builds the Debian package from build/ and checks it as Debian's own validators do: lintian on
# the .deb, desktop-file-validate on the menu entry, appstreamcli on the metadata, man on the
# manual pages; checks that its notes tell the drives as Linux has them; then runs the programs
# extracted from it in a temporary root.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

echo "== Package"
rm -f "$build"/quorvant_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quorvant_*.deb)
echo "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# Errors and warnings fail; an informational tag does not.
{ lintian --tag-display-limit 0 "$deb" 2>&1 || true; } | { grep -v 'running with root privileges' || true; } | tee "$root/lintian.txt"
if grep -qE '^[EW]: ' "$root/lintian.txt"; then
    echo "lintian reports errors or warnings" >&2
    exit 1
fi
desktop-file-validate "$root/usr/share/applications/quorvant.desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "man warns about $page:" >&2
        echo "$warnings" >&2
        exit 1
    fi
done

# The notes tell the drives as this build has them, not as the Windows build does.
notes=$root/usr/share/quorvant/readMe.txt
if ! grep -qF '/run/media or /mnt' "$notes" || grep -qF 'letters Windows gives them' "$notes" ||
    grep -q '[{}]' "$notes"; then
    echo "the package's notes do not tell the drives as Linux has them:" >&2
    grep -A3 -F 'Files frame' "$notes" >&2
    exit 1
fi

echo "== The programs from the package"
tool="$root/usr/bin/quorvant-tool"
"$tool" --version | grep -qx "quorvant-tool [0-9.]*"
"$root/usr/bin/quorvant" --version | grep -qx "quorvant [0-9.]*"
# A black 96 x 72 8-bit tile, written field by field.
tile="$root/tile.bmp"
{
    printf 'BM\066\037\000\000\000\000\000\000\066\004\000\000'
    printf '\050\000\000\000\140\000\000\000\110\000\000\000\001\000\010\000'
    printf '\000\000\000\000\000\033\000\000\023\013\000\000\023\013\000\000'
    printf '\000\001\000\000\000\000\000\000'
    head -c $((1024 + 6912)) /dev/zero
} >"$tile"
"$tool" probe "$tile" | grep -q "96 x 72, 8 bits per pixel; listed on: Assembler"
"$tool" assemble -o "$root/set.bmp" "$tile" "$tile" | grep -q "96 x 144"
# The window starts from the package, finds its files and keeps running until it is stopped.
status=0
# It is given a tile, as the desktop's "Open with" gives one.
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/quorvant" "$tile" >"$root/run.txt" 2>&1 ||
    status=$?
if [ "$status" -ne 124 ]; then
    echo "quorvant from the package ended with status $status:" >&2
    cat "$root/run.txt" >&2
    exit 1
fi
echo "package checked: lintian, desktop-file-validate, appstreamcli, man, the notes, the programs"
