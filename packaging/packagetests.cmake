# The package checked as a distribution would, by ctest (label package): packed in the build folder by the first
# test, then lintian finds no error or warning, the menu entry and the metainfo pass their validators, and the
# package holds the files it must.
set(deb ${PROJECT_BINARY_DIR}/kelmora_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
set(unpacked ${PROJECT_BINARY_DIR}/package-check)
add_test(NAME package.Packs COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DBUILD=${PROJECT_BINARY_DIR}
  -DDEB=${deb} -DUNPACKED=${unpacked} -P ${CMAKE_CURRENT_SOURCE_DIR}/pack.cmake)
# cpack installs and builds in the build folder: one packs at a time.
set_tests_properties(package.Packs PROPERTIES FIXTURES_SETUP package TIMEOUT 300 RESOURCE_LOCK cpack)
# A cross build's dependencies are read from the libraries of its root, whose dpkg database names their packages.
if(CMAKE_CROSSCOMPILING)
  set_tests_properties(package.Packs PROPERTIES ENVIRONMENT
    "DPKG_ADMINDIR=${CMAKE_SYSROOT}/var/lib/dpkg;DEB_HOST_ARCH=${KELMORA_DEBIAN_ARCHITECTURE}")
endif()

add_test(NAME package.PassesLintian COMMAND lintian --fail-on error,warning ${deb})
add_test(NAME package.MenuEntryIsValid
  COMMAND desktop-file-validate ${unpacked}/usr/share/applications/${KELMORA_ID}.desktop)
add_test(NAME package.MetainfoIsValid
  COMMAND appstreamcli validate --no-net ${unpacked}/usr/share/metainfo/${KELMORA_ID}.metainfo.xml)

set(icons ./usr/share/icons/hicolor)
set(files
  ./usr/bin/kelmora
  ./usr/${KELMORA_UI_INSTALL_DIR}/$<TARGET_FILE_NAME:uimodule>
  ./usr/share/applications/${KELMORA_ID}.desktop
  ./usr/share/bash-completion/completions/kelmora
  ./usr/share/doc/kelmora/changelog.gz
  ./usr/share/doc/kelmora/copyright
  ${icons}/128x128/apps/${KELMORA_ID}.png
  ${icons}/256x256/apps/${KELMORA_ID}.png
  ${icons}/32x32/apps/${KELMORA_ID}.png
  ${icons}/48x48/apps/${KELMORA_ID}.png
  ${icons}/64x64/apps/${KELMORA_ID}.png
  ${icons}/scalable/apps/${KELMORA_ID}.svg
  ./usr/share/lintian/overrides/kelmora
  ./usr/share/man/man1/kelmora.1.gz
  ./usr/share/metainfo/${KELMORA_ID}.metainfo.xml)
list(JOIN files "\n" files)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/files.expected CONTENT "${files}\n")
# The diff shows what is missing (-) and what should not be there (+).
add_test(NAME package.HoldsItsFiles COMMAND sh -c
  "dpkg-deb -c \"$0\" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort | diff -u \"$1\" -"
  ${deb} ${CMAKE_CURRENT_BINARY_DIR}/files.expected)

set_tests_properties(package.PassesLintian package.MenuEntryIsValid package.MetainfoIsValid package.HoldsItsFiles
  PROPERTIES FIXTURES_REQUIRED package)
set_tests_properties(package.Packs package.PassesLintian package.MenuEntryIsValid package.MetainfoIsValid
  package.HoldsItsFiles PROPERTIES LABELS package)

# The same files as an RPM, packed in the build folder and read as Fedora and openSUSE read a package
# (rpm-check.sh), from a build for the machine itself: the RPM is made for 64-bit PCs.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(RPMBUILD rpmbuild)
  find_program(RPMLINT rpmlint)
  if(RPMBUILD AND RPMLINT)
    add_test(NAME package.RpmPassesRpmlintAndHoldsEveryFile
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/rpm-check.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    set_tests_properties(package.RpmPassesRpmlintAndHoldsEveryFile PROPERTIES
      LABELS package TIMEOUT 300 RESOURCE_LOCK cpack)
  else()
    message(STATUS "No rpmbuild or rpmlint: the RPM is not packed and checked")
  endif()
endif()
