#!/usr/bin/env bash
# Builds Qt 6 for Windows once: Debian's own source package of the Qt the Linux build uses,
# cross-built with the repository's mingw-w64 toolchain (cmake/mingw-w64-x86_64.cmake) and only
# the parts Quorvant needs, installed into a cache outside the repository:
#   ${QUORVANT_CACHE:-~/.cache/quorvant}/qt-mingw-KEY
# KEY is made of the Debian source version, the mingw g++ version, the toolchain file and the
# configure settings below, so a change to any of them builds afresh. The install folder is moved
# into place only when the whole build has finished: a build cut short never counts as cached.
# Usage: scripts/build_qt_windows.sh    (prints the Qt folder on its last line)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/common.sh
install_missing "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

# The compiler's runtime is linked into every library and plugin (-static), so none needs a DLL
# of it beside. Only what Quorvant uses: Core, Gui, Widgets, Test, the windows and offscreen
# platform plugins, the windowsvista style, and the gif and jpeg readers of the splash pictures.
# OpenGL is off as an input too, or dynamic OpenGL stays on and the windows plugin does not
# compile; Direct2D stays on, as the DirectWrite font engine the windows plugin links with is
# built with it, and so does the XPM reader, without which drag and drop is off.
off=(network sql dbus opengl vulkan printsupport concurrent xml tabletevent
     textmarkdownreader textmarkdownwriter textodfwriter icu zstd pkg-config sessionmanager
     cups fontconfig imageformat_ppm imageformat_xbm
     system-zlib system-png system-jpeg system-freetype system-harfbuzz system-pcre2
     system-doubleconversion system-libb2)
settings=(-DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
          -DQT_BUILD_BENCHMARKS=OFF -DBUILD_SHARED_LIBS=ON -DINPUT_opengl=no
          -DFEATURE_freetype=ON -DFEATURE_testlib=ON -DFEATURE_gif=ON -DFEATURE_jpeg=ON
          -DFEATURE_png=ON -DCMAKE_EXE_LINKER_FLAGS=-static -DCMAKE_SHARED_LINKER_FLAGS=-static
          -DCMAKE_MODULE_LINKER_FLAGS=-static)
for feature in "${off[@]}"; do
    settings+=("-DFEATURE_${feature//-/_}=OFF")
done

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
key=$( { echo "$version $compiler"; printf '%s\n' "${settings[@]}";
         cat cmake/mingw-w64-x86_64.cmake; } | sha256sum | cut -c1-16)
cache=${QUORVANT_CACHE:-$HOME/.cache/quorvant}
prefix=$cache/qt-mingw-$key
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "== Qt $version for Windows, cached in $prefix" >&2
    echo "$prefix"
    exit 0
fi

echo "== Building Qt $version for Windows once, into $prefix (about 30 minutes on 2 cores)" >&2
source_packages_available "qt6-base=$version"

# The build folder outlives a run cut short, so the next run goes on where it stopped; only the
# finished install counts as cached.
work=$cache/qt-build-$key
mkdir -p "$work"
cd "$work"
# Unpacked with Debian's patches applied; of these only the text-layout fix (CVE-2023-32763)
# touches what is built here.
if [ ! -f source/.unpacked ]; then
    rm -rf source unpack
    mkdir unpack
    (cd unpack && apt-get source -qq "qt6-base=$version" >&2)
    mv "$(find unpack -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)" source
    rm -rf unpack
    touch source/.unpacked
fi
source_dir=$work/source
cmake -S "$source_dir" -B build -G Ninja "${settings[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$work/install" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    >configure.log 2>&1 || {
    tail -n 60 configure.log >&2
    exit 1
}
cmake --build build -j "$(nproc)" >&2
rm -rf "$work/install"
cmake --install build >/dev/null
rm -rf "$prefix"
mv "$work/install" "$prefix"
cd "$cache"
rm -rf "$work"
echo "== Qt for Windows cached in $prefix" >&2
echo "$prefix"
