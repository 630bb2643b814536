#!/usr/bin/env bash
# Sets up, builds and starts Kelmora (`./kelmora.sh start`), passes any further arguments to it (`./kelmora.sh start FILE`), runs every test (`./kelmora.sh test`),
# builds the Windows zip and installer (`./kelmora.sh windows`) or the Debian package for 64-bit ARM
# (`./kelmora.sh arm64`). KELMORA_JOBS sets how many compile jobs run at once.
set -euo pipefail
# Kelmora saves into its working folder by default: the folder this was run from.
caller=$PWD
cd "$(dirname "$0")"

action=${1:-start}
build=build
jobs=${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}
start_packages=(cmake g++ make qt6-base-dev fonts-liberation help2man)
test_packages=(libgtest-dev libbenchmark-dev libxtst-dev xvfb xauth xdotool clang)
# For the end-to-end run on Wayland: a headless compositor, Qt's Wayland plugin, and the accessibility bus that drives it.
test_packages+=(weston qt6-wayland dbus-daemon at-spi2-core python3-pyatspi)
# For the writer's tests: access lists (setfacl) and ext2 disk images (mkfs.ext2, and mount for their loop devices).
test_packages+=(acl e2fsprogs mount)
# For walking the windows under a screen reader: Orca, a voice it speaks through, and a window manager.
test_packages+=(orca speech-dispatcher speech-dispatcher-audio-plugins openbox)
# DOS itself, to run the files Kelmora edits.
test_packages+=(dosbox)
# For packing and checking the Debian package and the RPM (the ctest label package).
package_packages=(lintian appstream desktop-file-utils dpkg-dev file rpm rpmlint)

# The packages named that are not installed, one a line (none where dpkg is not there to ask).
not_installed() {
    command -v dpkg-query >/dev/null || return 0
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || echo "$package"
    done
}

install_missing() {
    command -v dpkg-query >/dev/null || { echo "Not a Debian system: install ${*} yourself."; return; }
    local missing=() known=() package candidate
    mapfile -t missing < <(not_installed "$@")
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    # A package this Debian release does not have is left out; what needs it says so when it would run.
    for package in "${missing[@]}"; do
        candidate=$(apt-cache policy "$package" | awk '/Candidate:/ { print $2 }')
        if [ -n "$candidate" ] && [ "$candidate" != "(none)" ]; then
            known+=("$package")
        else
            echo "This Debian release has no package $package."
        fi
    done
    [ ${#known[@]} -eq 0 ] && return
    echo "Installing the Debian packages Kelmora needs: ${known[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${known[@]}" </dev/null
}

# A new build folder is made with the options given; a folder there already takes them, if any are given. The start
# command gives none to a folder it finds, so it never switches off the tests that the test command switched on.
configure() {
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    elif [ $# -gt 0 ]; then
        cmake "$build" "$@"
    fi
}

# The program and its tests built with clang too, in a build folder of their own, with the same warnings: the code is
# standard C++20 for either compiler. The package is checked once, from the first build.
test_clang() {
    local clang=build-clang
    [ -f "$clang/CMakeCache.txt" ] || CC=clang CXX=clang++ cmake -S . -B "$clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKELMORA_BUILD_TESTS=ON -DKELMORA_BUILD_BENCH=OFF
    cmake --build "$clang" -j "$jobs"
    ctest --test-dir "$clang" --output-on-failure -j "$jobs" --label-exclude package </dev/null
}

# The core and its tests, built for Windows and run under Wine, in a build folder of their own; the test
# programs take no input, so Wine gets none either.
windows_packages=(googletest g++-mingw-w64-x86-64-posix wine wine64)
. tools/ctest-again.sh
test_windows_core() {
    local windows=build-windows absent
    mapfile -t absent < <(not_installed "${windows_packages[@]}")
    if [ ${#absent[@]} -gt 0 ]; then
        echo "Left out: the core's tests on Windows, under Wine, for want of the packages ${absent[*]}."
        return 0
    fi
    if [ ! -f "$windows/CMakeCache.txt" ]; then
        cmake -S . -B "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DKELMORA_BUILD_UI=OFF -DKELMORA_BUILD_BENCH=OFF -DKELMORA_BUILD_TESTS=ON
    fi
    cmake --build "$windows" -j "$jobs"
    local passed=0
    echo "The core's tests on Windows, under Wine. Cases about owners, folder permission bits, links, pipes, sockets and"
    echo "mounted disks mean nothing there or cannot be made there: they are left out, and each test program names them"
    echo "with the reason when it starts (ctest --test-dir $windows -V)."
    # A test whose start Wine itself drops (seen once on a loaded machine: no output
    # at all, in 10 ms) gets a second start, and is named.
    ctest_again --test-dir "$windows" --output-on-failure -j "$jobs" || passed=$?
    # The Wine server of the build's own prefix would linger a few seconds.
    WINEPREFIX="$PWD/$windows/wineprefix" wineserver -k 2>/dev/null || true
    return "$passed"
}

# The Debian package for 64-bit ARM, cross-built in a build folder of its own against an arm64 root of this machine's
# Debian release kept outside the clone (tools/arm64/root.sh), all its tests run under a qemu-user unpacked beside
# it (tools/arm64/qemu.sh) and the package checked as the test command checks its own
# (the tests labelled package). The root's dpkg database names the packages that its libraries come from.
arm64_packages=(g++-aarch64-linux-gnu mmdebstrap googletest)
build_arm64() {
    local root qemu build=build-arm64
    root=$(tools/arm64/root.sh)
    qemu=$(tools/arm64/qemu.sh)
    configure -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_SYSROOT="$root" -DKELMORA_QEMU="$qemu" \
        -DKELMORA_BUILD_TESTS=ON -DKELMORA_BUILD_BENCH=OFF
    cmake --build "$build" -j "$jobs"
    ctest --test-dir "$build" --output-on-failure -j "$jobs" </dev/null
}

case "$action" in
start)
    # On standard error, so that standard output is the program's alone (./kelmora.sh start --print).
    {
        install_missing "${start_packages[@]}"
        # The tests need packages the start command does not install, and it builds the program alone.
        [ -f "$build/CMakeCache.txt" ] || configure -DKELMORA_BUILD_TESTS=OFF -DKELMORA_BUILD_BENCH=OFF
        cmake --build "$build" -j "$jobs" --target kelmora
    } >&2
    program="$PWD/$build/app/kelmora"
    cd "$caller"
    exec "$program" "${@:2}"
    ;;
test)
    install_missing "${start_packages[@]}" "${test_packages[@]}" "${package_packages[@]}" "${windows_packages[@]}"
    configure -DKELMORA_BUILD_TESTS=ON -DKELMORA_BUILD_BENCH=ON
    cmake --build "$build" -j "$jobs"
    # With the package's checks (label package), after the tests of the program.
    ctest --test-dir "$build" --output-on-failure -j "$jobs" </dev/null
    test_clang
    test_windows_core
    ;;
windows)
    # Qt for Windows is built from Debian's source of the installed host tools, once per machine.
    # NSIS makes the installer; the rest tries it under Wine on a virtual display.
    install_missing cmake ninja-build dpkg-dev qt6-base-dev-tools fonts-liberation "${windows_packages[@]}" \
        nsis liblnk-utils xvfb xauth xdotool
    exec tools/windows/build.sh
    ;;
arm64)
    # The machine's own Qt runs the code generators; the end-to-end tests need the test command's displays.
    install_missing "${start_packages[@]}" "${test_packages[@]}" "${package_packages[@]}" "${arm64_packages[@]}"
    build_arm64
    ;;
*)
    echo "usage: $0 [start|test|windows|arm64]" >&2
    exit 2
    ;;
esac
