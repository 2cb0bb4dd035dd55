#!/usr/bin/env bash
# tools/qscintilla/build.sh against the sources apt could offer, without reaching the
# archive: stand-ins for apt-cache and apt-get offer versions and unpack the source package
# that the real build of this tree kept, renamed to the version asked for; one for qmake
# writes a Makefile that keeps the patched tree and what make was given instead of
# compiling (every configure compiles the real one).
#   tst_qscintilla_build.sh <build.sh> <folder of the kept source package>
set -euo pipefail

script=$(realpath "$1")
kept=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() {
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "PASS: $name"
    else
        failed=$((failed + 1))
        echo "FAIL: $name"
    fi
}

dsc=$(find "$kept" -maxdepth 1 -name 'qscintilla2_*.dsc' 2>/dev/null | head -n 1)
if [ -z "$dsc" ]; then
    echo "FAIL: the build of this tree kept no source package in $kept"
    echo "0 passed, 1 failed"
    exit 1
fi

mkdir -p "$work/bin" "$work/log"
cat > "$work/bin/apt-cache" <<'STANDIN'
#!/usr/bin/env bash
[ "$1 $2" = "showsrc qscintilla2" ] || exit 100
for version in $OFFERED; do
    printf 'Package: qscintilla2\nVersion: %s\n\n' "$version"
done
STANDIN
cat > "$work/bin/apt-get" <<'STANDIN'
#!/usr/bin/env bash
echo "$*" >> "$LOG/apt-get"
[ "$1 $2" = "source --only-source" ] || exit 100
version=${3#qscintilla2=}
upstream=${version#*:}
# As apt-get source does, the package's files stay beside the folder it unpacks.
cp "$(dirname "$DSC")"/qscintilla2_* .
dpkg-source --no-check -x "$(basename "$DSC")" "qscintilla2-${upstream%-*}" >/dev/null
[ -z "${EDIT:-}" ] || sed -i "$EDIT" "qscintilla2-${upstream%-*}/scintilla/lexers/LexHTML.cpp"
STANDIN
cat > "$work/bin/qmake" <<'STANDIN'
#!/usr/bin/env bash
if [ "$1" = "-query" ]; then
    echo 6.4.2
    exit 0
fi
echo "$*" >> "$LOG/qmake"
printf 'all:\n\tprintf "%%s\\n" "$(MAKEFLAGS)" > "$(LOG)/makeflags"\n\trm -rf "$(LOG)/tree"\n\tcp -r .. "$(LOG)/tree"\n\tprintf "!<arch>\\n" > libqscintilla2_qt6.a\n' > Makefile
STANDIN
chmod +x "$work/bin/"*

# Runs the script with the stand-ins, a cache of its own and the versions offered.
run() {
    status=0
    env PATH="$work/bin:$PATH" QMAKE="$work/bin/qmake" LOG="$work/log" DSC="$dsc" \
        TESSALINE_QSCINTILLA_CACHE="$work/cache" "$@" bash "$script" > "$work/out" 2> "$work/err" || status=$?
}
qmake_runs() {
    [ -f "$work/log/qmake" ] && wc -l < "$work/log/qmake" || echo 0
}

# The newest version of 2.13 among those offered, other than the one the patches were made on.
run OFFERED="2.13.3+dfsg-3 2.13.4+dfsg-1 2.14.0+dfsg-1 2.12.1+dfsg-2" CMAKE_BUILD_PARALLEL_LEVEL=3 MAKEFLAGS=
check "a build of another 2.13 version succeeds" [ $status -eq 0 ]
check "it asks apt for the newest 2.13 source" grep -qx "source --only-source qscintilla2=2.13.4+dfsg-1" "$work/log/apt-get"
include=$(sed -n 1p "$work/out")
library=$(sed -n 2p "$work/out")
check "it prints the headers' folder and the library" \
    [ "$(wc -l < "$work/out")" -eq 2 -a -f "$include/Qsci/qsciscintilla.h" -a -f "$library" ]
check "the cache folder is named by the version" \
    bash -c '[[ $1 =~ /cache/2\.13\.4\+dfsg-1-[0-9a-f]{16}/lib/libqscintilla2_qt6\.a$ ]]' _ "$library"
check "the source package is kept beside the build" \
    [ -f "${library%/lib/*}/source/$(basename "$dsc")" ]
all_applied=yes
for p in "$(dirname "$script")"/*.patch; do
    patch -d "$work/log/tree" -p1 -R --dry-run --batch --fuzz=0 < "$p" >/dev/null || all_applied=no
done
check "every patch is applied to the source built" [ $all_applied = yes ]
check "make runs with the jobs CMake was given" grep -qE '(^| )-j3( |$)' "$work/log/makeflags"
first_library=$library

run OFFERED="2.13.3+dfsg-3 2.13.4+dfsg-1" CMAKE_BUILD_PARALLEL_LEVEL=3 MAKEFLAGS=
check "the same inputs reuse the build" [ $status -eq 0 -a "$(sed -n 2p "$work/out")" = "$first_library" -a "$(qmake_runs)" -eq 1 ]

# The version the patches were made on, built anew in a folder of its own; an enclosing
# make's job limit comes before CMake's.
run OFFERED="2.13.3+dfsg-3" CMAKE_BUILD_PARALLEL_LEVEL=5 MAKEFLAGS="-j2"
library=$(sed -n 2p "$work/out")
check "another version is built anew beside the first" \
    [ $status -eq 0 -a "$(qmake_runs)" -eq 2 -a -f "$library" -a -f "$first_library" -a "${library%/lib/*}" != "${first_library%/lib/*}" ]
check "make runs with the jobs the enclosing make was given" grep -qE '(^| )-j2( |$)' "$work/log/makeflags"

# A first context line of a hunk changed: patch's default fuzz would apply the hunk.
edit='s/^\tstd::string makoBlockType;$/\tstd::string makoBlockType; \/\/ moved/'
mkdir "$work/fuzz"
(cd "$work/fuzz" && DSC=$dsc EDIT=$edit LOG="$work/log" bash "$work/bin/apt-get" source --only-source qscintilla2=2.13.3+dfsg-3)
check "the changed source takes the restart patch with fuzz" \
    bash -c 'patch -d "$1" -p1 --dry-run --batch < "$2" | grep -q "with fuzz"' _ "$work/fuzz/qscintilla2-2.13.3+dfsg" \
    "$(dirname "$script")/lexhtml-restart-states.patch"
run OFFERED="2.13.5+dfsg-1" EDIT="$edit"
check "a patch that does not apply without fuzz stops the build" [ $status -ne 0 -a ! -s "$work/out" ]
check "the stop names the patch and the version" \
    grep -q "lexhtml-restart-states.patch does not apply without fuzz to qscintilla2 2.13.5+dfsg-1" "$work/err"
check "no build of that version is left in the cache" \
    bash -c '! compgen -G "$1/2.13.5+dfsg-1-*" >/dev/null' _ "$work/cache"

# No 2.13 source offered: a stop before apt-get is asked.
: > "$work/log/apt-get"
run OFFERED="2.14.0+dfsg-1"
check "a source of another series only stops the build" [ $status -ne 0 -a ! -s "$work/out" -a ! -s "$work/log/apt-get" ]
check "the stop names the series wanted and the versions offered" \
    bash -c 'grep -q "no source of qscintilla2 2.13" "$1" && grep -q "2.14.0+dfsg-1" "$1"' _ "$work/err"
run OFFERED=""
check "no source offered at all stops the build, naming the set-up" \
    bash -c '[ "$1" -ne 0 ] && grep -q "tools/setup.sh" "$2"' _ "$status" "$work/err"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
