#!/usr/bin/env bash
# Sets up, builds and starts Kelmora (`./kelmora.sh start`) or runs every test (`./kelmora.sh test`).
set -euo pipefail
# Kelmora saves into its working folder by default: the folder this was run from.
caller=$PWD
cd "$(dirname "$0")"

action=${1:-start}
build=build
start_packages=(cmake g++ make qt6-base-dev fonts-liberation)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool)

install_missing() {
    command -v dpkg-query >/dev/null || { echo "Not a Debian system: install ${*} yourself."; return; }
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing the Debian packages Kelmora needs: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

configure_and_build() {
    if [ -f "$build/CMakeCache.txt" ]; then
        cmake "$build" "$@" >/dev/null
    else
        cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
}

case "$action" in
start)
    install_missing "${start_packages[@]}"
    # The tests need packages the start command does not install.
    configure_and_build -DKELMORA_BUILD_TESTS=OFF -DKELMORA_BUILD_BENCH=OFF
    program="$PWD/$build/ui/kelmora"
    cd "$caller"
    exec "$program"
    ;;
test)
    install_missing "${start_packages[@]}" "${test_packages[@]}"
    configure_and_build -DKELMORA_BUILD_TESTS=ON -DKELMORA_BUILD_BENCH=ON
    ctest --test-dir "$build" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
    ;;
*)
    echo "usage: $0 [start|test]" >&2
    exit 2
    ;;
esac
