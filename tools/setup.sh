#!/usr/bin/env bash
# Installs what is missing from packages.txt, builds, and then either starts
# the editor ("run") or runs every test headless ("test").
set -euo pipefail

mode=${1:-run}
shift || true
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TESSALINE_BUILD_DIR:-$root/build}
sanitize_build=${TESSALINE_SANITIZE_BUILD_DIR:-$root/build-sanitize}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

# QScintilla is built from Debian's own source package (tools/qscintilla/build.sh), which
# apt finds only through the archive's source entries; many systems list none. They are
# added beside the binary ones, from the same archives.
add_source_entries() {
    apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources && return 1
    local file dir=/etc/apt/sources.list.d stanzas="" lines=""
    for file in "$dir"/*.sources; do
        [ -e "$file" ] || continue
        stanzas+=$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
            /(^|\n)Types:[^\n]*[ \t]deb([ \t]|\n|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file")
        stanzas+=$'\n\n'
    done
    for file in /etc/apt/sources.list "$dir"/*.list; do
        [ -e "$file" ] || continue
        lines+=$(sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file")
        lines+=$'\n'
    done
    echo "Adding Debian's source entries (deb-src) for QScintilla's source package"
    if [ -n "${stanzas//[[:space:]]/}" ]; then
        printf '%s' "$stanzas" | "${sudo_cmd[@]}" tee "$dir/tessaline-deb-src.sources" >/dev/null
    fi
    if [ -n "${lines//[[:space:]]/}" ]; then
        printf '%s' "$lines" | "${sudo_cmd[@]}" tee "$dir/tessaline-deb-src.list" >/dev/null
    fi
    return 0
}

install_missing() {
    local missing=() pkg update=no
    if add_source_entries || ! apt-cache showsrc qscintilla2 2>/dev/null | grep -q '^Version:'; then
        update=yes
    fi
    while read -r pkg; do
        [ -z "$pkg" ] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$root/packages.txt")
    if [ $update = yes ] || [ ${#missing[@]} -gt 0 ]; then
        "${sudo_cmd[@]}" apt-get update
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# Jobs for the builds: CMAKE_BUILD_PARALLEL_LEVEL when it is set (QScintilla's build, which
# runs when a tree is configured, reads it too), else one per processor.
build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

build_all() {
    # CI keeps line tables and function names (a backtrace names file and line)
    # but not the full debug information, which makes most of the link time.
    # Its debug sections are also stored compressed, and each program keeps only the
    # functions it reaches (a layer's batch of sources is otherwise linked whole): the
    # hundred and eighty test programs take gigabytes of disk even so.
    local werror=OFF debug=-g link_flags=
    if [ "${CI:-}" = "true" ]; then
        werror=ON debug="-g1 -ffunction-sections -fdata-sections"
        link_flags="-Wl,--compress-debug-sections=zlib -Wl,--gc-sections"
    fi
    # The layers are compiled in batches (TESSALINE_UNITY): a build from scratch takes far
    # less time; a build directory of your own compiles file by file unless you turn it on.
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALINE_WERROR=$werror \
        -DTESSALINE_UNITY=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $debug -DNDEBUG" \
        -DCMAKE_EXE_LINKER_FLAGS="$link_flags"
    cmake --build "$build" --parallel "$build_jobs"
}

run_tests() {
    cd "$build"
    local jobs
    jobs=$(nproc)
    local ctest_cmd=(ctest --output-on-failure --parallel "$jobs" --timeout 600 "$@")
    # The keyring tests need a session bus with an unlocked keyring.
    if command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null; then
        dbus-run-session -- sh -c 'echo -n tessaline-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$@"' \
            sh "${ctest_cmd[@]}"
    else
        "${ctest_cmd[@]}"
    fi
}

# The second test leg: the unit tests and the fuzz corpus replays built with
# AddressSanitizer and UndefinedBehaviorSanitizer (TESSALINE_SANITIZE), where any
# report fails the test. Only the targets those tests need are built (the layers
# up to the site tools), at -O1 and without debug information, with the layers as
# shared libraries (a hundred programs with the instrumented layers in each took
# over four gigabytes of disk), to keep the leg cheap. The web tests stay out:
# Chromium reports on its own.
build_sanitized() {
    local werror=OFF unit_tests=() src
    [ "${CI:-}" = "true" ] && werror=ON
    for src in "$root"/tests/unit/tst_*.cpp; do
        unit_tests+=("$(basename "$src" .cpp)")
    done
    cmake -S "$root" -B "$sanitize_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g0 -DNDEBUG" -DTESSALINE_SANITIZE=ON \
        -DTESSALINE_BUILD_BENCH=OFF -DTESSALINE_UNITY=ON -DTESSALINE_WERROR=$werror -DTESSALINE_SHARED_LAYERS=ON
    cmake --build "$sanitize_build" --parallel "$build_jobs" --target fuzz_targets "${unit_tests[@]}"
}

run_sanitized_tests() {
    (
        export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        build=$sanitize_build run_tests -L '^(unit|fuzz)$'
    )
}

install_missing
build_all
case "$mode" in
    run) exec "$build/tessaline" "$@" ;;
    test)
        run_tests
        build_sanitized
        run_sanitized_tests
        ;;
    build) ;;
    *) echo "usage: $0 run|test|build" >&2; exit 2 ;;
esac
