#!/usr/bin/env bash
# Builds QScintilla from Debian's own source package, with NDEBUG and the patches
# in this folder, into a cache folder outside the build trees, and prints two lines:
# the folder of its headers (Qsci/) and the library. Debian's library is built without
# NDEBUG, and its HTML lexer reaches an assertion on some typed text, which ends the program.
# A build is kept per set of inputs (source version, patches, this script, flags,
# compiler, Qt) and reused while they are unchanged; the compiler runs through ccache.
# The headers have a folder of their own, named by their contents: a change of the patches
# alone leaves the compiler's include path as it was, and ccache's results valid.
# Only the two paths go to standard output; the build's log goes to standard error.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The version whose headers and behaviour the program was written against (Debian 12).
source_package=qscintilla2
source_version=2.13.3+dfsg-3
cache=${TESSALINE_QSCINTILLA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessaline/qscintilla}
qmake=${QMAKE:-qmake6}
cxx=${CXX:-g++}
# Line tables only: a backtrace names the lexer's file and line without making every
# test program much larger.
cxxflags="-g1 -DNDEBUG"

command -v "$qmake" >/dev/null || { echo "QScintilla: $qmake not found (install qmake6)" >&2; exit 1; }
command -v "$cxx" >/dev/null || { echo "QScintilla: $cxx not found" >&2; exit 1; }

patches=("$here"/*.patch)
key=$(
    {
        echo "$source_package $source_version $cxxflags"
        "$cxx" --version | head -n 1
        "$qmake" -query QT_VERSION
        sha256sum "$here/build.sh" "${patches[@]}" | cut -d' ' -f1
    } | sha256sum | cut -c1-16
)
prefix=$cache/$source_version-$key
library=$prefix/lib/libqscintilla2_qt6.a

mkdir -p "$cache"
# Several build trees may configure at once: one builds, the others wait and reuse it.
exec 9>"$cache/.lock"
flock 9
if [ -f "$library" ] && [ -f "$prefix/include.txt" ]; then
    cat "$prefix/include.txt"
    echo "$library"
    exit 0
fi

{
    echo "QScintilla: building $source_version into $prefix"
    work=$cache/work
    rm -rf "$work" "$prefix.tmp"
    mkdir -p "$work"
    cd "$work"
    if ! apt-get source --only-source "$source_package=$source_version"; then
        echo "QScintilla: 'apt-get source $source_package=$source_version' failed. It needs Debian's" \
            "source index (deb-src entries and apt-get update): tools/setup.sh build sets them up." >&2
        exit 1
    fi
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$source_package-*" | head -n 1)
    for p in "${patches[@]}"; do
        patch -d "$src" -p1 --forward --batch < "$p"
    done
    launcher=()
    command -v ccache >/dev/null && launcher=(ccache)
    cd "$src/src"
    # A static library: the program carries its own copy and finds no other at run time.
    "$qmake" qscintilla.pro CONFIG+=release CONFIG+=staticlib \
        "QMAKE_CXX=${launcher[*]} $cxx" "QMAKE_CXXFLAGS+=$cxxflags"
    make -j"$(nproc)"
    headers=$cache/include-$(cat Qsci/*.h | sha256sum | cut -c1-16)
    if [ ! -d "$headers" ]; then
        rm -rf "$headers.tmp"
        mkdir -p "$headers.tmp"
        cp -r Qsci "$headers.tmp/"
        mv "$headers.tmp" "$headers"
    fi
    mkdir -p "$prefix.tmp/lib"
    echo "$headers" > "$prefix.tmp/include.txt"
    cp libqscintilla2_qt6.a "$prefix.tmp/lib/"
    cp "${patches[@]}" "$prefix.tmp/"
    echo "$source_package $source_version, built with $cxxflags" > "$prefix.tmp/inputs.txt"
    mv "$prefix.tmp" "$prefix"
    rm -rf "$work"
} >&2

cat "$prefix/include.txt"
echo "$library"
