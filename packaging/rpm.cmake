# The same files as an RPM for Fedora and openSUSE: `cpack -G RPM` in the build folder packs
# kelmora-<version>-1.<architecture>.rpm. Read by packaging/CMakeLists.txt before it includes CPack.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
# Fedora no longer reads the group; openSUSE and older tools show it.
set(CPACK_RPM_PACKAGE_GROUP Applications/System)
set(CPACK_RPM_PACKAGE_URL ${PROJECT_HOMEPAGE_URL})
# Installed elsewhere, the menu entry, icons and manual page would be found by nothing.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The libraries are asked for by the sonames rpm reads from the program and its windows' library
# (libQt6Widgets.so.6()(64bit) and so on), which every RPM distribution's Qt provides under its own package names;
# the fonts by the names fontconfig gives them.
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
set(CPACK_RPM_PACKAGE_REQUIRES "font(liberationsans), font(liberationmono)")
# CPack names no Recommends: the line goes as it is into the header of the file rpmbuild builds from. Fedora and
# openSUSE name Qt's Wayland plugin differently. The windows' library is the program's own: it provides nothing
# another package may ask for.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}
%global __provides_exclude_from ^/usr/${KELMORA_UI_INSTALL_DIR}/
Recommends: (qt6-qtwayland or qt6-wayland)")

# The package owns its own folders alone: the documentation's, and the windows' library's with Debian's multiarch
# folder above it (the path the program is built with), which no Fedora or openSUSE package has. The others belong
# to the system's own packages (filesystem, hicolor-icon-theme, man-pages, bash-completion and so on).
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
  /usr/share/applications /usr/share/metainfo /usr/share/man /usr/share/man/man1
  /usr/share/bash-completion /usr/share/bash-completion/completions /usr/share/lintian /usr/share/lintian/overrides
  /usr/share/icons /usr/share/icons/hicolor)
foreach(size ${icon_sizes} scalable)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/icons/hicolor/${size} /usr/share/icons/hicolor/${size}/apps)
endforeach()
# The licence is marked so that an install without documentation keeps it; lintian's overrides mean nothing there.
set(CPACK_RPM_USER_FILELIST
  "%license /usr/share/doc/kelmora/copyright" "%doc /usr/share/doc/kelmora/changelog.gz"
  "%exclude /usr/share/lintian/overrides/kelmora")

# The RPM's changelog holds the Debian changelog's entries, as rpm writes them.
execute_process(COMMAND date -u -d "${KELMORA_RELEASE_DATE} 12:00" "+%a %b %d %Y"
  OUTPUT_VARIABLE release_day OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(READ ${CMAKE_CURRENT_BINARY_DIR}/changelog entries)
string(REGEX REPLACE "^[^\n]*\n\n(.*)\n\n -- .*$" "\\1" entries "${entries}")
string(REGEX REPLACE "(^|\n)  \\* " "\\1- " entries "${entries}")
string(REPLACE "\n    " "\n  " entries "${entries}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog
  "* ${release_day} ${CPACK_PACKAGE_CONTACT} - ${PROJECT_VERSION}-${CPACK_RPM_PACKAGE_RELEASE}\n${entries}\n")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog)
