#!/usr/bin/env bash
# Builds Qt for 64-bit Windows, statically, once per machine, and prints its install prefix.
# The source is Debian's own qt6-base at the version of the installed host tools (moc, rcc, uic),
# fetched through a private apt configuration so the system's own stays untouched.
# KELMORA_JOBS sets how many compile jobs run at once (8 unless set).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
project_toolchain=$(cd "$here/../.." && pwd)/cmake/mingw-w64-x86_64.cmake

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kelmora/qt6-windows-$version
prefix=$cache/prefix
stamp=$prefix/kelmora-built
# Qt keeps the path of its toolchain file, so it gets a copy that outlives this clone.
toolchain=$cache/mingw-w64-x86_64.cmake

# Off: what Kelmora does not use. Tablet events need wintab, which Debian's source leaves out.
# OpenGL keeps its default: turning it off breaks the windows platform plugin of this version.
options=(
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF
)

# A build that stopped halfway leaves no stamp, or one from other options, and is redone.
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${options[*]}" ]; then
    echo "$prefix"
    exit 0
fi

# deb-src twins of the system's own deb sources, one-line and deb822 alike.
write_source_list() {
    local apt=$1 file
    : >"$apt/sources.list"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$apt/sources.list"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '
            function flush() { if (stanza != "" && binary && enabled) printf "%s\n", stanza; stanza = ""; binary = 0; enabled = 1 }
            BEGIN { enabled = 1 }
            /^[[:space:]]*#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            tolower($1) == "types:" { binary = / deb( |$)/; $0 = "Types: deb-src" }
            tolower($1) == "enabled:" && tolower($2) == "no" { enabled = 0 }
            { stanza = stanza $0 "\n" }
            END { flush() }
        ' "$file" >"$apt/sources.list.d/$(basename "$file")"
    done
}

fetch_source() {
    local apt=$cache/apt
    rm -rf "$apt" "$cache/src"
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$cache/src"
    write_source_list "$apt"
    local private=(
        -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d"
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
    )
    # A source without a deb-src twin only warns; the fetch below says whether ours was found.
    apt-get "${private[@]}" update -q >&2 || true
    (cd "$cache/src" && apt-get "${private[@]}" source -q "qt6-base=$version" >&2)
}

if [ ! -f "$cache/src/fetched" ]; then
    fetch_source
    touch "$cache/src/fetched"
fi
source_dir=$(find "$cache/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)

rm -rf "$prefix"
cp "$project_toolchain" "$toolchain"
cmake -S "$source_dir" -B "$cache/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    "${options[@]}" >&2
nice cmake --build "$cache/build" -j "${KELMORA_JOBS:-8}" >&2
cmake --install "$cache/build" >&2
echo "${options[*]}" >"$stamp"
echo "$prefix"
