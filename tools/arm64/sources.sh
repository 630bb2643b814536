# The arm64 steps' view of this system: its Debian release, and the Debian sources its apt reads for it.
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kelmora

# One line per suite and component of the release's sources, as apt itself reads them: the label (Debian, or
# Debian-Security), the address, the suite and the component. Only the archive's own are named, known by the origin
# its Release file gives, so no other archive's packages come in.
release_sources() {
    apt-get indextargets --format '$(ORIGIN) $(CODENAME) $(LABEL) $(REPO_URI) $(RELEASE) $(COMPONENT)' \
        'Identifier: Packages' |
        awk -v release="$release" '$1 == "Debian" && index($2, release) == 1 { print $3, $4, $5, $6 }' | sort -u
}
