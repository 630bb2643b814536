#!/usr/bin/env bash
# Packs the RPM in the build folder and checks it as Fedora and openSUSE read a package: rpmlint finds no error or
# warning (its configuration, packaging/rpmlint.toml, says why each filter is there), every library the program
# links is required by its soname, and it holds every file the install rules install, the licence marked as one,
# while owning no folder but its own.
set -euo pipefail
source=$1 build=$2 program=$3
rm -f "$build"/kelmora-*.rpm
(cd "$build" && cpack -G RPM >/dev/null)
rpm=$(echo "$build"/kelmora-*-1.*.rpm)
fail() {
    echo "$rpm: $*" >&2
    exit 1
}

lint=$(rpmlint --config "$source/packaging/rpmlint.toml" "$rpm") || { echo "$lint"; fail "rpmlint failed"; }
grep -q ' 0 errors, 0 warnings' <<<"$lint" || { echo "$lint"; fail "rpmlint warns"; }

requires=$(rpm -qpR "$rpm")
for library in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
    grep -qxF "$library()(64bit)" <<<"$requires" || fail "it does not require $library()(64bit)"
done

# The files as the install rules put them, but lintian's overrides; the package's own, but the links to the
# program's build id that rpmbuild adds.
installed=$(mktemp -d)
trap 'rm -rf "$installed"' EXIT
DESTDIR=$installed cmake --install "$build" --prefix /usr >/dev/null
expected=$(cd "$installed" && find . ! -type d ! -path ./usr/share/lintian/\* | sed 's/^\.//' | LC_ALL=C sort)
entries=$(rpm -qp --qf '[%{FILEMODES:perms} %{FILEFLAGS:fflags} %{FILENAMES}\n]' "$rpm" | grep -v ' /usr/lib/\.build-id')
if ! diff -u <(echo "$expected") <(awk '$1 !~ /^d/ { print $NF }' <<<"$entries" | LC_ALL=C sort); then
    fail "it does not hold the files the install rules install (- installed, + packed)"
fi
owned=$(awk '$1 ~ /^d/ { print $NF }' <<<"$entries")
[ "$owned" = /usr/share/doc/kelmora ] || fail "it owns the folders $(echo $owned)"
grep -q '^-\S* \S*l\S* /usr/share/doc/kelmora/copyright$' <<<"$entries" || fail "the licence is not marked as one"
echo "$rpm: rpmlint passed, it requires the program's libraries by soname, holds every file and owns its folder alone."
