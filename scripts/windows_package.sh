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
# The uninstaller removes exactly what was installed: a Delete for every file, then each folder,
# the deepest first.
list=$out/package/files.nsh
(cd "$stage" &&
    find . -type f | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|' &&
    find . -mindepth 1 -type d | awk '{ print length($0) " " $0 }' | sort -rn | cut -d' ' -f2- |
    sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|') >"$list"
makensis -V2 -DVERSION="$version" -DFILES="$stage" -DFILE_LIST="$list" \
    -DOUTFILE="$installer" -DICON="$root/assets/icons/quorvant.ico" packaging/windows/quorvant.nsi
(cd "$out/package" && rm -f "$zip_file" && zip -qr "$zip_file" Quorvant)
echo "made $(basename "$installer") ($(du -h "$installer" | cut -f1)) and $(basename "$zip_file")"

echo "== Installing, starting and uninstalling it in a fresh Wine prefix"
fresh_wine_prefix install
unset DISPLAY
wine wineboot --init
program_files=$WINEPREFIX/drive_c/Program\ Files/Quorvant
start_menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Quorvant.lnk
wine "$installer" /S
wineserver -w
for file in quorvant.exe quorvant-tool.exe uninstall.exe Qt6Widgets.dll platforms/qwindows.dll \
    readMe.txt; do
    [ -f "$program_files/$file" ] || {
        echo "the installer did not install $file" >&2
        exit 1
    }
done
[ -f "$start_menu" ] || {
    echo "the installer made no Start menu entry" >&2
    exit 1
}
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvant' \
    /v DisplayVersion | tr -d '\r' | grep -q "$version"
wine reg query 'HKLM\Software\Classes\Applications\quorvant.exe\shell\open\command' /ve |
    tr -d '\r' | grep -qF '\quorvant.exe" "%1"'
wine "$program_files/quorvant-tool.exe" --version | tr -d '\r' | grep -qx "quorvant-tool $version"
wine "$program_files/quorvant.exe" --version | tr -d '\r' | grep -qx "quorvant $version"
echo "installed: both programs answer --version $version; Start menu, uninstall and Open with entries made"

wine "$program_files/uninstall.exe" /S
wineserver -w
# The uninstaller copies itself away and finishes from there: give it a moment.
for _ in $(seq 50); do
    [ -e "$program_files" ] || break
    sleep 0.2
done
left=()
[ -e "$program_files" ] && left+=("$(cd "$program_files" && find . | head -n 20)")
[ -e "$start_menu" ] && left+=("the Start menu entry")
for key in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvant' \
    'HKLM\Software\Classes\Applications\quorvant.exe' 'HKLM\Software\Quorvant'; do
    wine reg query "$key" >/dev/null 2>&1 && left+=("$key")
done
if [ ${#left[@]} -gt 0 ]; then
    echo "the uninstaller left: ${left[*]}" >&2
    exit 1
fi
echo "uninstalled: nothing of it left"
