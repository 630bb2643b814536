#!/usr/bin/env bash
# Builds kelmora.exe for 64-bit Windows against a static Qt made for it, runs the tests under
# Wine, packs the program with its README and LICENSE in a zip and in an installer, and tries the
# installer under Wine. KELMORA_JOBS sets how many compile jobs run at once.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-windows-app
jobs=${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}

qt=$(tools/windows/qt.sh)

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        -DKELMORA_BUILD_TESTS=ON -DKELMORA_BUILD_BENCH=OFF
fi
nice cmake --build "$build" -j "$jobs"

# The cases that cannot run under Wine or on Windows are left out by the test programs themselves, and each
# names them with the reason when it starts (ctest --test-dir $build -V).
passed=0
# As in the core's leg of the test command: a second start for a test whose start Wine drops, named.
. tools/ctest-again.sh
ctest_again --test-dir "$build" --output-on-failure -j "$jobs" || passed=$?
WINEPREFIX="$PWD/$build/wineprefix" wineserver -k 2>/dev/null || true
[ "$passed" -eq 0 ]

# Run from a script with its output redirected, the program gives the batch file's bytes, CR LF and all.
printed=0
cmp -s <(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$PWD/$build/winehome" WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all \
    wine "$build/app/kelmora.exe" --print --clock 57 </dev/null 2>/dev/null) <(printf '\r\nSET SST_GRXCLK=57\r\n') || printed=$?
WINEPREFIX="$PWD/$build/wineprefix" wineserver -k 2>/dev/null || true
[ "$printed" -eq 0 ] || { echo "wine kelmora.exe --print did not give the batch file's bytes." >&2; exit 1; }
echo "wine kelmora.exe --print gives the batch file's bytes."

# The zip and the installer, packed by CPack from the install rules (packaging/windows/), and the installer tried
# under Wine as a user would use it.
rm -f "$build"/kelmora-*-windows-x86_64*
(cd "$build" && cpack)
version=$(sed -n 's/^#define KELMORA_VERSION "\(.*\)"$/\1/p' "$build/generated/projectinfo.h")
tools/windows/check-setup.sh "$build/kelmora-$version-windows-x86_64-setup.exe"
echo "Built $PWD/$build/kelmora-$version-windows-x86_64.zip and $PWD/$build/kelmora-$version-windows-x86_64-setup.exe"
