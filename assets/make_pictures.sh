#!/usr/bin/env bash
# Draws the pictures that ship beside the program (ImageMagick). Run by hand when they change;
# the results are committed, so a build needs no ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"

# A tiny tile map seen from above: grass, a river and a path, in 96 x 72 cells.
tile_map() {
    convert -size 228x274 xc:'#3f7f2f' \
        -fill '#2f5f9f' -draw 'path "M 0,120 C 60,90 120,170 228,140 L 228,170 C 120,200 60,120 0,150 Z"' \
        -fill '#a08050' -draw 'path "M 100,0 L 120,0 L 130,274 L 110,274 Z"' \
        -stroke '#00000040' -strokewidth 1 \
        -draw 'line 96,0 96,274' -draw 'line 192,0 192,274' \
        -draw 'line 0,72 228,72' -draw 'line 0,144 228,144' -draw 'line 0,216 228,216' \
        "$@"
}

# zombie.gif: a green face chewing on a tile.
convert -size 152x183 xc:'#202020' \
    -fill '#6fbf4f' -draw 'circle 76,80 76,20' \
    -fill black -draw 'circle 55,70 55,60' -draw 'circle 97,70 97,60' \
    -fill '#8f2020' -draw 'rectangle 45,105 107,125' \
    -fill '#3f7f2f' -stroke white -draw 'rectangle 52,112 100,148' \
    zombie.gif
# morvane2.jpg: the tile map.
tile_map -resize "152x183!" -quality 90 morvane2.jpg
# book.gif: a book of tiles.
convert -size 152x183 xc:'#e0d8c0' \
    -fill '#6f3f1f' -draw 'rectangle 16,20 136,165' \
    -fill '#f0ecd8' -draw 'rectangle 26,28 128,157' \
    -fill '#3f7f2f' -draw 'rectangle 36,40 76,70' -fill '#2f5f9f' -draw 'rectangle 80,40 118,70' \
    -fill '#a08050' -draw 'rectangle 36,74 76,104' -fill '#3f7f2f' -draw 'rectangle 80,74 118,104' \
    -fill '#2f5f9f' -draw 'rectangle 36,108 76,138' -fill '#a08050' -draw 'rectangle 80,108 118,138' \
    book.gif
# about.png: the About window's picture, 100 x 147.
tile_map -resize '100x147!' about.png
# drive-ram.png: a memory module, for RAM disks (Qt has no picture of its own for one).
convert -size 32x32 xc:none \
    -fill '#2f7f3f' -stroke '#1f4f2f' -draw 'rectangle 2,9 29,22' \
    -fill '#202020' -stroke none -draw 'rectangle 5,12 9,19' -draw 'rectangle 11,12 15,19' \
    -draw 'rectangle 17,12 21,19' -draw 'rectangle 23,12 27,19' \
    -fill '#d0b040' -draw 'rectangle 4,23 6,26' -draw 'rectangle 9,23 11,26' \
    -draw 'rectangle 14,23 16,26' -draw 'rectangle 19,23 21,26' -draw 'rectangle 24,23 26,26' \
    drive-ram.png
# drive-unknown.png: a drive of a kind that cannot be told, a grey box with a question mark.
convert -size 32x32 xc:none \
    -fill '#a0a0a0' -stroke '#505050' -draw 'roundrectangle 2,8 29,24 3,3' \
    -fill '#303030' -stroke none -pointsize 15 -gravity center -annotate +0+0 '?' \
    drive-unknown.png
# icons/quorvant-N.png: the desktop icon at the hicolor theme's sizes, from icons/quorvant.svg.
for size in 16 32 48 64 128 256; do
    convert -background none -density 96 icons/quorvant.svg -resize "${size}x${size}" -strip \
        "icons/quorvant-$size.png"
done
# icons/quorvant.ico: the same sizes in one file, the Windows program's icon.
convert icons/quorvant-{16,32,48,64,128,256}.png icons/quorvant.ico
