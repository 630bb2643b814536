#!/usr/bin/env bash
# Unpacks a qemu-user that runs every test, once per machine, and prints the path of its arm64 emulator. Debian 12's
# own (7.2) refuses the way Qt starts a program (clone with CLONE_PIDFD); bookworm-backports' (10) runs it, and as
# its programs are linked statically they run on any later Debian too. apt fetches it through a sources list of its
# own, from the Debian mirror this system uses: the system's package sources stay as they are.
set -euo pipefail
source "$(dirname "$0")/sources.sh"

suite=bookworm-backports
qemu=$cache/qemu-user
emulator=$qemu/usr/bin/qemu-aarch64
if [ -x "$emulator" ]; then
    echo "$emulator"
    exit 0
fi

mirror=$(release_sources | awk '$1 == "Debian" { print $2; exit }')
if [ -z "$mirror" ]; then
    echo "apt knows no Debian mirror for this system's release (${release:-none named}): qemu-user comes from one." >&2
    exit 1
fi
apt=$(mktemp -d)
trap 'rm -rf "$apt"' EXIT
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" >"$apt/sources.list"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
options=(-q -o Dir::Etc::sourcelist="$apt/sources.list" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$apt/lists"
    -o Dir::State::status=/dev/null -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
apt-get "${options[@]}" update >&2
(cd "$apt" && apt-get "${options[@]}" download "qemu-user/$suite" >&2)
# Only the arm64 emulator and its licence, unpacked beside their place and moved there whole, so a cut-off run leaves
# nothing that looks done.
rm -rf "$qemu.new" "$qemu"
mkdir -p "$qemu.new"
dpkg-deb --fsys-tarfile "$apt"/qemu-user_*.deb | tar -x -C "$qemu.new" ./usr/bin/qemu-aarch64 ./usr/share/doc/qemu-user/copyright
mv "$qemu.new" "$qemu"
echo "$emulator"
