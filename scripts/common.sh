# Shared by the scripts: installs the Debian packages a build needs when they are missing, and
# makes the fresh Wine prefixes the Windows build is tried in.

# install_missing PACKAGE...: installs with apt-get as root or through sudo; otherwise says what
# to install and stops.
install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "These packages are missing: ${missing[*]}" >&2
            echo "Install them as root with: apt-get install ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "== Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# start_display FOLDER: a virtual display of its own, Xvfb choosing a free number and telling it
# (kept in FOLDER/display); its process in `xvfb`, its name in DISPLAY.
start_display() {
    local told=$1/display
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$told" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$told" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$told" ]; then
        echo "The virtual display did not start" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$told")"
}

# What every build needs: the compilers, CMake, Qt 6, libspng and the test and benchmark
# libraries.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev libxcb1-dev pkg-config libspng-dev zlib1g-dev
                libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev)

# What making and checking the Debian package needs: the manual pages' maker and Debian's own
# validators.
PACKAGE_CHECK_PACKAGES=(help2man dpkg-dev lintian desktop-file-utils appstream man-db)

# What the Windows cross-build and its tests under Wine need: mingw-w64's posix-threads g++, Wine
# and GoogleTest's sources; Debian's source tools for Qt's source package; NSIS, zip and unzip for
# the installer and the zip; a virtual display, a window manager and xdotool to drive the window,
# ImageMagick for its screenshots and the installer's picture.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 googletest dpkg-dev xz-utils nsis zip unzip
                  xvfb openbox xdotool imagemagick)

# source_packages_available PACKAGE=VERSION...: makes `apt-get source` find them in Debian's own
# archive, adding a deb-src entry beside the deb ones when it does not yet.
source_packages_available() {
    apt-get source --print-uris "$@" >/dev/null 2>&1 && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" tee /etc/apt/sources.list.d/quorvant-deb-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    "${sudo[@]}" apt-get update -qq
}

# fresh_wine_prefix NAME: a new folder $work (/tmp/quorvant-NAME-XXXXXX) holding a Wine prefix of
# its own, Wine quiet and in UTF-8. When the script ends, Wine is stopped, the script's own
# `cleanup` runs if it defines one, and the folder goes.
fresh_wine_prefix() {
    work=$(mktemp -d "/tmp/quorvant-$1-XXXXXX")
    export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        LANG=C.UTF-8 LC_ALL=C.UTF-8
    trap finish_wine_prefix EXIT
}

# boot_wine_prefix: makes the prefix fresh_wine_prefix named ready. Wine's first start in a new
# prefix now and then ends at once with no word, under load; a start that fails is told and tried
# again, three times at most.
boot_wine_prefix() {
    local attempt
    for attempt in 1 2 3; do
        wine wineboot --init >"$work/wineboot.log" 2>&1 && return 0
        echo "wineboot failed (try $attempt of 3): $(tail -n 3 "$work/wineboot.log")" >&2
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
        sleep 1
    done
    return 1
}

finish_wine_prefix() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if declare -F cleanup >/dev/null; then cleanup; fi
    rm -rf "$work" || true
}

# wine_prefix_with_drives NAME: a fresh Wine prefix (as fresh_wine_prefix makes it) that has a
# labelled drive M:, a CD R:, a network drive N: and no Q:, hidden files by attribute and no crash
# dialog.
wine_prefix_with_drives() {
    fresh_wine_prefix "$1"
    boot_wine_prefix
    mkdir -p "$work/maps" "$work/cd" "$work/net"
    printf 'Map Disk' >"$work/maps/.windows-label"
    printf 'GAME CD' >"$work/cd/.windows-label"
    ln -sfn "$work/maps" "$WINEPREFIX/dosdevices/m:"
    ln -sfn "$work/cd" "$WINEPREFIX/dosdevices/r:"
    ln -sfn "$work/net" "$WINEPREFIX/dosdevices/n:"
    rm -f "$WINEPREFIX/dosdevices/q:"
    wine reg add 'HKLM\Software\Wine\Drives' /v r: /d cdrom /f >/dev/null
    wine reg add 'HKLM\Software\Wine\Drives' /v n: /d network /f >/dev/null
    # Hidden is an attribute, as on Windows, not a leading dot.
    wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f >/dev/null
    # A crash ends the test at once, without Wine's dialog waiting for someone to close it.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
    # Wine reads the kinds of its drives when it starts.
    wineserver -k || true
    wineserver -w || true
}
