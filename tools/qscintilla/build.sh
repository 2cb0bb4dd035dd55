#!/usr/bin/env bash
# Builds QScintilla from Debian's own source package, with NDEBUG and the patches
# in this folder, into a cache folder outside the build trees, and prints two lines:
# the folder of its headers (Qsci/) and the library. Debian's library is built without
# NDEBUG, and its HTML lexer reaches an assertion on some typed text, which ends the program.
# The source is the newest of QScintilla 2.13 that apt offers (Debian replaces a version
# with its stable and security updates, and the old one leaves the archive). Each patch
# must apply without fuzz: a hunk placed by fuzz at a wrong spot of the text buffer could
# corrupt text without a sign, so a patch that does not apply stops the build, naming the
# version.
# A build is kept per set of inputs (source version, patches, this script, flags,
# compiler, Qt) and reused while they are unchanged; the compiler runs through ccache.
# The headers have a folder of their own, named by their contents: a change of the patches
# alone leaves the compiler's include path as it was, and ccache's results valid.
# Only the two paths go to standard output; the build's log goes to standard error.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The series whose headers and behaviour the program was written against (Debian 12).
source_package=qscintilla2
source_series=2.13
# The version the patches were written on, named when one does not apply to another.
patched_version=2.13.3+dfsg-3
cache=${TESSALINE_QSCINTILLA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessaline/qscintilla}
qmake=${QMAKE:-qmake6}
cxx=${CXX:-g++}
# Line tables only: a backtrace names the lexer's file and line without making every
# test program much larger. Qt 6 needs C++17, which qmake's linux-g++ mkspec leaves to the
# compiler's default: g++ 12 has it, clang 14 (the fuzzing build's) does not.
cxxflags="-g1 -DNDEBUG -std=gnu++17"

command -v "$qmake" >/dev/null || { echo "QScintilla: $qmake not found (install qmake6)" >&2; exit 1; }
command -v "$cxx" >/dev/null || { echo "QScintilla: $cxx not found" >&2; exit 1; }

# The jobs the user allows: an enclosing make's -j, else CMake's default for
# `cmake --build`, else one per processor.
jobs_allowed() {
    local word take=no words=()
    read -ra words <<< "${MAKEFLAGS:-}"
    for word in "${words[@]}"; do
        if [ $take = yes ]; then
            [[ $word =~ ^[0-9]+$ ]] && { echo "$word"; return; }
            take=no
        fi
        case $word in
            -j | --jobs) take=yes ;;
            -j[0-9]*) [[ ${word#-j} =~ ^[0-9]+$ ]] && { echo "${word#-j}"; return; } ;;
            --jobs=[0-9]*) [[ ${word#--jobs=} =~ ^[0-9]+$ ]] && { echo "${word#--jobs=}"; return; } ;;
        esac
    done
    if [[ ${CMAKE_BUILD_PARALLEL_LEVEL:-} =~ ^[1-9][0-9]*$ ]]; then
        echo "$CMAKE_BUILD_PARALLEL_LEVEL"
        return
    fi
    nproc
}

# The newest version of the series among the sources apt knows.
newest_in_series() {
    local version newest=""
    while read -r version; do
        [[ ${version#*:} == "$source_series".* ]] || continue
        if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest"; then
            newest=$version
        fi
    done < <(apt-cache showsrc "$source_package" 2>/dev/null | sed -n 's/^Version: *//p')
    echo "$newest"
}

source_version=$(newest_in_series)
if [ -z "$source_version" ]; then
    offered=$(apt-cache showsrc "$source_package" 2>/dev/null | sed -n 's/^Version: *//p' | sort -u | tr '\n' ' ')
    {
        echo "QScintilla: apt offers no source of $source_package $source_series (the program is written against it)."
        if [ -n "$offered" ]; then
            echo "It offers: $offered"
        else
            echo "It needs Debian's source index (deb-src entries and apt-get update): tools/setup.sh build sets them up."
        fi
    } >&2
    exit 1
fi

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
    jobs=$(jobs_allowed)
    echo "QScintilla: building $source_package $source_version into $prefix ($jobs jobs)"
    work=$cache/work
    rm -rf "$work" "$prefix.tmp"
    mkdir -p "$work"
    cd "$work"
    if ! apt-get source --only-source "$source_package=$source_version"; then
        echo "QScintilla: 'apt-get source $source_package=$source_version' failed. It needs Debian's" \
            "source index (deb-src entries and apt-get update): tools/setup.sh build sets them up." >&2
        exit 1
    fi
    upstream=${source_version#*:}
    src=$work/$source_package-${upstream%-*}
    if [ ! -d "$src" ]; then
        echo "QScintilla: 'apt-get source $source_package=$source_version' made no folder $src" >&2
        exit 1
    fi
    for p in "${patches[@]}"; do
        if ! patch -d "$src" -p1 --forward --batch --fuzz=0 --reject-file=- < "$p"; then
            echo "QScintilla: tools/qscintilla/$(basename "$p") does not apply without fuzz to" \
                "$source_package $source_version (it was written for $patched_version): the patch" \
                "needs to be made again on this version's source." >&2
            exit 1
        fi
    done
    launcher=()
    command -v ccache >/dev/null && launcher=(ccache)
    cd "$src/src"
    # A static library: the program carries its own copy and finds no other at run time.
    "$qmake" qscintilla.pro CONFIG+=release CONFIG+=staticlib \
        "QMAKE_CXX=${launcher[*]} $cxx" "QMAKE_CXXFLAGS+=$cxxflags"
    make -j"$jobs"
    headers=$cache/include-$(cat Qsci/*.h | sha256sum | cut -c1-16)
    if [ ! -d "$headers" ]; then
        rm -rf "$headers.tmp"
        mkdir -p "$headers.tmp"
        cp -r Qsci "$headers.tmp/"
        mv "$headers.tmp" "$headers"
    fi
    mkdir -p "$prefix.tmp/lib" "$prefix.tmp/source"
    echo "$headers" > "$prefix.tmp/include.txt"
    cp libqscintilla2_qt6.a "$prefix.tmp/lib/"
    cp "${patches[@]}" "$prefix.tmp/"
    # The source package as apt gave it, which the build script's own test unpacks
    # (it runs where the archive cannot be reached).
    find "$work" -maxdepth 1 -type f -name "${source_package}_*" -exec cp {} "$prefix.tmp/source/" \;
    echo "$source_package $source_version, built with $cxxflags" > "$prefix.tmp/inputs.txt"
    mv "$prefix.tmp" "$prefix"
    rm -rf "$work"
} >&2

cat "$prefix/include.txt"
echo "$library"
