#!/usr/bin/env bash
# Makes an arm64 root of this system's Debian release with what Kelmora builds and runs against, once per machine,
# and prints its path. Of the same release, its Qt is the one whose code generators this machine runs, and its C++
# library the one this machine's cross compiler builds for. It is unpacked, not installed (this machine need not run
# arm64 programs to make it): the cross build takes it as its sysroot, and the tests take their libraries from it.
# The packages come from the Debian mirrors this system uses.
set -euo pipefail
source "$(dirname "$0")/sources.sh"

packages=(qt6-base-dev libc6-dev qt6-wayland)
root=$cache/$release-arm64
stamp=$root/kelmora-made

# A root that was cut off halfway has no stamp, or one for other packages, and is made again.
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${packages[*]}" ]; then
    echo "$root"
    exit 0
fi

mirrors=()
while read -r _ uri suite component; do
    mirrors+=("deb $uri $suite $component")
done < <(release_sources)
if [ ${#mirrors[@]} -eq 0 ]; then
    echo "apt knows no Debian source for this system's release (${release:-none named}): the arm64 root needs one." \
        "If the sources list one, run apt-get update." >&2
    exit 1
fi

rm -rf "$root"
mkdir -p "$cache"
# The packages are kept, for their dependency data below.
mmdebstrap --variant=extract --architectures=arm64 --skip=cleanup/apt/cache \
    --include="$(IFS=,; echo "${packages[*]}")" "$release" "$root" "${mirrors[@]}" >&2

# Nothing was installed, so dpkg knows none of the packages. dpkg-shlibdeps reads which package holds each
# library and what its symbols need from dpkg's database: this one lists each package's files where they lie
# here, inside the root, where the cross build finds them.
admin=$root/var/lib/dpkg
# Names of the form package:arch, as dpkg keeps them since it knows more than one architecture.
echo 1 >"$admin/info/format"
for deb in "$root"/var/cache/apt/archives/*.deb; do
    package=$(dpkg-deb --field "$deb" Package)
    if [ "$(dpkg-deb --field "$deb" Multi-Arch)" = same ]; then
        package+=:arm64
    fi
    control=$(mktemp -d)
    dpkg-deb --control "$deb" "$control"
    for part in shlibs symbols; do
        if [ -f "$control/$part" ]; then
            mv "$control/$part" "$admin/info/$package.$part"
        fi
    done
    rm -rf "$control"
    dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e "s|^\.|$root|" -e 's|/$||' >"$admin/info/$package.list"
    { dpkg-deb --field "$deb"; echo "Status: install ok unpacked"; echo; } >>"$admin/status"
done
rm -f "$root"/var/cache/apt/archives/*.deb

echo "${packages[*]}" >"$stamp"
echo "$root"
