#!/usr/bin/env bash
# Builds zlib and libspng for Windows once: Debian's own source packages of the versions the Linux
# build links with, cross-built as static libraries with the repository's mingw-w64 toolchain
# (cmake/mingw-w64-x86_64.cmake), both installed into one folder of a cache outside the repository:
#   ${QUORVANT_CACHE:-~/.cache/quorvant}/png-mingw-KEY
#     include/zlib.h include/zconf.h include/spng.h lib/libz.a lib/libspng_static.a
#     share/licenses/zlib/LICENSE share/licenses/libspng/LICENSE
# Users compile with -DSPNG_STATIC -IFOLDER/include and link with -LFOLDER/lib -lspng_static -lz:
# without SPNG_STATIC defined before spng.h is included, spng.h declares its functions dllimport
# and the link fails.
# KEY is made of the two Debian source versions, the mingw g++ version, the toolchain file, the
# settings below and this script's own steps, so a change to any of them builds afresh. The install folder is moved into
# place only when the whole build has finished: a build cut short never counts as cached.
# Usage: scripts/build_png_windows.sh    (prints the folder on its last line)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/common.sh
install_missing "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" zlib1g-dev libspng-dev

# Only the static libraries are built, and installed by hand: zlib's own install brings its DLL,
# manual page and pkg-config file too. libspng 0.7.3 only configures with its shared library on
# (its static part sets the shared target's include folder), so that stays on but is not built.
zlib_settings=(-DCMAKE_BUILD_TYPE=Release)
spng_settings=(-DCMAKE_BUILD_TYPE=Release -DSPNG_SHARED=ON -DSPNG_STATIC=ON -DBUILD_EXAMPLES=OFF
               -DENABLE_OPT=ON)
targets=(zlibstatic spng_static)

# The same versions as the Linux build's, so both read PNG files alike; pinned, so apt-get source
# fetches exactly what the key names even when the archive holds a newer one.
zlib_version=$(dpkg-query -W -f='${source:Version}' zlib1g-dev)
spng_version=$(dpkg-query -W -f='${source:Version}' libspng-dev)
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
key=$( { echo "$zlib_version $spng_version $compiler ${targets[*]}";
         printf '%s\n' "${zlib_settings[@]}" "${spng_settings[@]}";
         cat cmake/mingw-w64-x86_64.cmake "$0"; } | sha256sum | cut -c1-16)
cache=${QUORVANT_CACHE:-$HOME/.cache/quorvant}
prefix=$cache/png-mingw-$key
if [ -f "$prefix/lib/libspng_static.a" ]; then
    echo "== zlib $zlib_version and libspng $spng_version for Windows, cached in $prefix" >&2
    echo "$prefix"
    exit 0
fi

echo "== Building zlib $zlib_version and libspng $spng_version for Windows once, into $prefix" >&2
source_packages_available "zlib=$zlib_version" "libspng=$spng_version"

# The build folder outlives a run cut short, so the next run goes on where it stopped; only the
# finished install counts as cached.
work=$cache/png-build-$key
mkdir -p "$work"
cd "$work"
# Unpacked with Debian's patches applied; zlib's two touch only minizip's Makefile, which is not
# built here, and libspng has none.
if [ ! -f zlib/.unpacked ] || [ ! -f spng/.unpacked ]; then
    rm -rf zlib spng unpack
    mkdir unpack
    (cd unpack && apt-get source -qq "zlib=$zlib_version" "libspng=$spng_version" >&2)
    mv "$(find unpack -maxdepth 1 -type d -name 'zlib-*' | head -n1)" zlib
    mv "$(find unpack -maxdepth 1 -type d -name 'libspng-*' | head -n1)" spng
    rm -rf unpack
    touch zlib/.unpacked spng/.unpacked
fi

# configure_and_build NAME TARGET SETTINGS...: configures NAME's source into build-NAME with the
# toolchain and the settings, and builds only TARGET.
configure_and_build() {
    local name=$1 target=$2
    shift 2
    cmake -S "$name" -B "build-$name" -G Ninja "$@" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        >"configure-$name.log" 2>&1 || {
        tail -n 60 "configure-$name.log" >&2
        exit 1
    }
    cmake --build "build-$name" --target "$target" -j "$(nproc)" >&2
}

rm -rf install
mkdir -p install/include install/lib install/share/licenses/zlib install/share/licenses/libspng
configure_and_build zlib "${targets[0]}" "${zlib_settings[@]}"
# Named libz.a, as on every other system, so -lz and CMake's FindZLIB find it.
install -m 644 zlib/zlib.h build-zlib/zconf.h install/include/
install -m 644 build-zlib/libzlibstatic.a install/lib/libz.a
install -m 644 zlib/LICENSE install/share/licenses/zlib/

# libspng is pointed at the zlib just built, never at one in mingw-w64's own folder (where
# libz-mingw-w64-dev would put one).
configure_and_build spng "${targets[1]}" "${spng_settings[@]}" \
    -DZLIB_INCLUDE_DIR="$work/install/include" -DZLIB_LIBRARY="$work/install/lib/libz.a"
install -m 644 spng/spng/spng.h install/include/
install -m 644 build-spng/libspng_static.a install/lib/
install -m 644 spng/LICENSE install/share/licenses/libspng/

rm -rf "$prefix"
mv "$work/install" "$prefix"
cd "$cache"
rm -rf "$work"
echo "== zlib and libspng for Windows cached in $prefix" >&2
echo "$prefix"
