#!/usr/bin/env bash
# Packs the RPM in the build folder and checks it as Fedora and openSUSE read a package: rpmlint finds no error or
# warning (its configuration, packaging/rpmlint.toml, says why each filter is there), every library that the program
# and its windows' library link is required by its soname and no library name is provided, and it holds every file
# the install rules install, the licence marked as one, while owning no folder but its own.
#   rpm-check.sh SOURCE BUILD
set -euo pipefail
source=$1 build=$2
rm -f "$build"/kelmora-*.rpm
(cd "$build" && cpack -G RPM >/dev/null)
rpm=$(echo "$build"/kelmora-*-1.*.rpm)
fail() {
    echo "$rpm: $*" >&2
    exit 1
}

lint=$(rpmlint --config "$source/packaging/rpmlint.toml" "$rpm") || { echo "$lint"; fail "rpmlint failed"; }
grep -q ' 0 errors, 0 warnings' <<<"$lint" || { echo "$lint"; fail "rpmlint warns"; }

# The files as the install rules put them.
installed=$(mktemp -d)
trap 'rm -rf "$installed"' EXIT
DESTDIR=$installed cmake --install "$build" --prefix /usr >/dev/null
files=$(cd "$installed" && find . ! -type d | sed 's/^\.//' | LC_ALL=C sort)

# objdump reads the ELF files among them and passes over the others.
needed=$(cd "$installed" && find . -type f -exec objdump -p {} + 2>/dev/null | awk '$1 == "NEEDED" { print $2 }' || true)
requires=$(rpm -qpR "$rpm")
for library in $needed; do
    grep -qxF "$library()(64bit)" <<<"$requires" || fail "it does not require $library()(64bit)"
done
provides=$(rpm -qp --provides "$rpm" | grep '\.so' || true)
[ -z "$provides" ] || fail "it provides $provides, which no other package may ask for"

# All of them but lintian's overrides; in the package, all but the links to the build ids that rpmbuild adds.
entries=$(rpm -qp --qf '[%{FILEMODES:perms} %{FILEFLAGS:fflags} %{FILENAMES}\n]' "$rpm" | grep -v ' /usr/lib/\.build-id')
if ! diff -u <(grep -v '^/usr/share/lintian/' <<<"$files") <(awk '$1 !~ /^d/ { print $NF }' <<<"$entries" | LC_ALL=C sort); then
    fail "it does not hold the files the install rules install (- installed, + packed)"
fi
# Its own folders, and Debian's multiarch folder the windows' library lies in, which Fedora and openSUSE do not have.
own=$(cd "$installed" && find . -type d -name kelmora | sed 's/^\.//')
multiarch=$(dirname "$(grep '^/usr/lib/' <<<"$own")")
owned=$(awk '$1 ~ /^d/ { print $NF }' <<<"$entries" | LC_ALL=C sort)
[ "$owned" = "$(printf '%s\n' $own "$multiarch" | LC_ALL=C sort)" ] || fail "it owns the folders $(echo $owned)"
grep -q '^-\S* \S*l\S* /usr/share/doc/kelmora/copyright$' <<<"$entries" || fail "the licence is not marked as one"
echo "$rpm: rpmlint passed, it requires its libraries by soname, holds every file and owns its own folders alone."
