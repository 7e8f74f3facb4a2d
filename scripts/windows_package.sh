#!/usr/bin/env bash
# Makes the Windows installer and the portable zip from the Windows build (build-windows/, made by
# scripts/test_windows.sh), then tries the installer as a user would, in a fresh Wine prefix:
# a silent install, the installed programs started, the entries it makes, a silent uninstall,
# and nothing of it left behind.
# Usage: scripts/windows_package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/common.sh
version=$(sed -n 's/^project(Quorvant VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=$root/build-windows
stage=$out/package/Quorvant
installer=$out/quorvant-$version-setup.exe
zip_file=$out/quorvant-$version-windows.zip

echo "== The Windows installer and zip of Quorvant $version"
rm -rf "$out/package"
cmake --install build-windows --prefix "$stage" >/dev/null
# The build carries debug sections (RelWithDebInfo); what ships is without them. Each program's
# and library's own go to build-windows/symbols/ (its path with .debug), which the shipped file
# names in its .gnu_debuglink, for reading crash reports.
symbols=$out/symbols
rm -rf "$symbols"
while IFS= read -r -d '' binary; do
    debug=$symbols/${binary#"$stage"/}.debug
    mkdir -p "$(dirname "$debug")"
    x86_64-w64-mingw32-objcopy --only-keep-debug "$binary" "$debug"
    x86_64-w64-mingw32-objcopy --strip-all --add-gnu-debuglink="$debug" "$binary"
done < <(find "$stage" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
# The uninstaller removes exactly what was installed: a Delete for every file, then each folder,
# the deepest first.
list=$out/package/files.nsh
(cd "$stage" &&
    find . -type f | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|' &&
    find . -mindepth 1 -type d | awk '{ print length($0) " " $0 }' | sort -rn | cut -d' ' -f2- |
    sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|') >"$list"
# The picture of the welcome and finish pages, 164 x 314 as they show it: the About window's tile
# map, darkened, under the program's icon. NSIS reads only the old BMP format.
picture=$out/package/welcome.bmp
convert \( assets/about.png -resize x314 -gravity center -crop 164x314+0+0 +repage -modulate 55 \) \
    assets/icons/quorvant-128.png -gravity north -geometry +0+40 -composite \
    -background white -alpha remove -alpha off -type TrueColor "BMP3:$picture"
makensis -V2 -DVERSION="$version" -DFILES="$stage" -DFILE_LIST="$list" \
    -DOUTFILE="$installer" -DICON="$root/assets/icons/quorvant.ico" -DPICTURE="$picture" \
    -DLICENSE="$root/COPYING" packaging/windows/quorvant.nsi
# The zip is the portable kind: its marker file keeps the settings beside quorvant.exe.
cat >"$stage/quorvant-portable.txt" <<'MARKER'
While this file lies beside quorvant.exe, Quorvant keeps its settings in
quorvant.ini here and writes nothing into the registry. Remove it to keep
them in the user's registry instead.
MARKER
(cd "$out/package" && rm -f "$zip_file" && zip -qr "$zip_file" Quorvant)
echo "made $(basename "$installer") ($(du -h "$installer" | cut -f1)) and $(basename "$zip_file")" \
    "($(du -h "$zip_file" | cut -f1))"

# no_debug_sections FOLDER WHAT: every program and library in FOLDER, which WHAT ships, is
# without debug sections.
no_debug_sections() {
    local binary count=0 heavy=()
    while IFS= read -r -d '' binary; do
        count=$((count + 1))
        x86_64-w64-mingw32-objdump -h "$binary" | grep -q ' \.debug_' &&
            heavy+=("${binary#"$1"/}")
    done < <(find "$1" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
    if [ "$count" -eq 0 ] || [ ${#heavy[@]} -gt 0 ]; then
        echo "$2 ships $count programs and libraries, with debug sections: ${heavy[*]}" >&2
        exit 1
    fi
    echo "$2: $count programs and libraries, no debug sections"
}
# windows_notes FILE WHAT: the notes WHAT ships tell Windows' drives, not the Linux build's.
windows_notes() {
    if ! grep -qF 'letters Windows gives them' "$1" || grep -qF '/run/media or /mnt' "$1" ||
        grep -q '[{}]' "$1"; then
        echo "$2: the notes do not tell the drives as Windows has them:" >&2
        grep -A3 -F 'Files frame' "$1" >&2
        exit 1
    fi
}
# starts_as_invoked FILE WHAT: the manifest of WHAT asks Windows to start it with its caller's
# rights, no administrator's: an install for the user alone must not ask for one (a setup with no
# manifest at all Windows would elevate by its name).
starts_as_invoked() {
    local levels
    levels=$(grep -aoE 'requestedExecutionLevel +level="[A-Za-z]+"' "$1" | sort -u)
    if [ "$levels" != 'requestedExecutionLevel level="asInvoker"' ]; then
        echo "$2 asks to start as: ${levels:-nothing}" >&2
        exit 1
    fi
}
starts_as_invoked "$installer" "the installer"
unzipped=$out/package/unzipped
unzip -q "$zip_file" -d "$unzipped"
no_debug_sections "$unzipped/Quorvant" "the zip"
windows_notes "$unzipped/Quorvant/readMe.txt" "the zip"
rm -rf "$unzipped"
# The symbols are kept for crash reports.
x86_64-w64-mingw32-objdump -h "$symbols/quorvant.exe.debug" | grep -q ' \.debug_info' || {
    echo "no debug symbols kept for quorvant.exe" >&2
    exit 1
}

echo "== Installing, starting and uninstalling it in a fresh Wine prefix, for the user and for all"
fresh_wine_prefix install
unset DISPLAY
boot_wine_prefix
drive_c=$WINEPREFIX/drive_c

# try_install KIND ROOT OPTIONS...: installs silently with OPTIONS, checks what KIND of install
# (CurrentUser, AllUsers) puts where, starts both programs, uninstalls and finds nothing left.
try_install() {
    local kind=$1 root=$2 classes="$2\\Software\\Classes"
    shift 2
    # What the uninstaller must leave: another program's entry in the .bmp files' Open with list,
    # and the type's own value. The .png files have no key yet: the install makes it.
    wine reg add "$classes\\.bmp" /ve /d Paint.Picture /f >/dev/null
    wine reg add "$classes\\.bmp\\OpenWithList\\mspaint.exe" /f >/dev/null
    if wine reg query "$classes\\.png" >/dev/null 2>&1; then
        echo "$kind: the fresh prefix has a key for .png files already" >&2
        exit 1
    fi
    wine "$installer" /S "$@"
    wineserver -w
    local folder start_menu
    folder=$(find "$drive_c" -type f -path '*/Quorvant/quorvant.exe' -printf '%h\n' | head -n1)
    start_menu=$(find "$drive_c" -name Quorvant.lnk -path '*Start Menu*' | head -n1)
    [ -n "$folder" ] || {
        echo "$kind: the installer installed no quorvant.exe" >&2
        exit 1
    }
    case $kind in
    AllUsers) [[ $folder == "$drive_c/Program Files/Quorvant" ]] ;;
    CurrentUser) [[ $folder == "$drive_c/users/"*/AppData/Local/Programs/Quorvant ]] ;;
    esac || {
        echo "$kind: installed in ${folder#$drive_c/}" >&2
        exit 1
    }
    for file in quorvant-tool.exe uninstall.exe Qt6Widgets.dll platforms/qwindows.dll readMe.txt \
        COPYING.txt licenses/Qt-NOTICE.txt licenses/Qt-LGPL-3.txt; do
        [ -f "$folder/$file" ] || {
            echo "$kind: the installer did not install $file" >&2
            exit 1
        }
    done
    no_debug_sections "$folder" "the installer ($kind)"
    windows_notes "$folder/readMe.txt" "the installer ($kind)"
    starts_as_invoked "$folder/uninstall.exe" "the uninstaller ($kind)"
    [ ! -e "$folder/quorvant-portable.txt" ] || {
        echo "$kind: the installed program would keep its settings beside itself" >&2
        exit 1
    }
    [ -n "$start_menu" ] || {
        echo "$kind: the installer made no Start menu entry" >&2
        exit 1
    }
    local desktop
    desktop=$(find "$drive_c" -name Quorvant.lnk -path '*Desktop*' | head -n1)
    if [ "$kind" = AllUsers ] && [ -z "$desktop" ]; then
        echo "$kind: /DesktopShortcut made no desktop shortcut" >&2
        exit 1
    fi
    if [ "$kind" = CurrentUser ] && [ -n "$desktop" ]; then
        echo "$kind: a desktop shortcut nobody asked for" >&2
        exit 1
    fi
    local uninstall="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvant"
    wine reg query "$uninstall" /v DisplayVersion | tr -d '\r' | grep -q "$version"
    wine reg query "$uninstall" /v EstimatedSize | tr -d '\r' | grep -q 'REG_DWORD'
    wine reg query "$uninstall" /v URLInfoAbout | tr -d '\r' | grep -q 'https://'
    for type in bmp png; do
        wine reg query "$root\\Software\\Classes\\.$type\\OpenWithList\\quorvant.exe" >/dev/null
    done
    wine reg query "$root\\Software\\Classes\\Applications\\quorvant.exe\\shell\\open\\command" /ve |
        tr -d '\r' | grep -qF '\quorvant.exe" "%1"'
    wine "$folder/quorvant-tool.exe" --version | tr -d '\r' | grep -qx "quorvant-tool $version"
    wine "$folder/quorvant.exe" --version | tr -d '\r' | grep -qx "quorvant $version"
    echo "installed for $kind in ${folder#$drive_c/}: both programs answer --version $version;" \
        "Start menu, uninstall (with its size) and Open with (.bmp, .png) entries made"

    # Add/Remove Programs' quiet command names the mode; started from the folder without one, the
    # uninstaller finds it.
    wine reg query "$uninstall" /v QuietUninstallString | tr -d '\r' |
        grep -qF "\\uninstall.exe\" /S /$kind"
    case $kind in
    CurrentUser) wine "$folder/uninstall.exe" /S /CurrentUser ;;
    AllUsers) wine "$folder/uninstall.exe" /S ;;
    esac
    wineserver -w
    # The uninstaller copies itself away and finishes from there: give it a moment.
    for _ in $(seq 50); do
        [ -e "$folder" ] || break
        sleep 0.2
    done
    local left=()
    [ -e "$folder" ] && left+=("$(cd "$folder" && find . | head -n 20)")
    [ -e "$start_menu" ] && left+=("the Start menu entry")
    [ -n "$desktop" ] && [ -e "$desktop" ] && left+=("the desktop shortcut")
    for key in "$uninstall" "$classes\\Applications\\quorvant.exe" \
        "$classes\\.bmp\\OpenWithList\\quorvant.exe" "$classes\\.png" "$root\\Software\\Quorvant"; do
        wine reg query "$key" >/dev/null 2>&1 && left+=("$key")
    done
    if [ ${#left[@]} -gt 0 ]; then
        echo "$kind: the uninstaller left: ${left[*]}" >&2
        exit 1
    fi
    wine reg query "$classes\\.bmp\\OpenWithList\\mspaint.exe" >/dev/null 2>&1 &&
        wine reg query "$classes\\.bmp" /ve | tr -d '\r' | grep -q 'Paint\.Picture' || {
        echo "$kind: the uninstaller took another program's Open with entry or the .bmp type" >&2
        exit 1
    }
    echo "uninstalled for $kind: nothing of it left, the .bmp type and its other Open with entry kept"
}
try_install CurrentUser HKCU
try_install AllUsers HKLM /AllUsers /DesktopShortcut
