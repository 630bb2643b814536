# Cross-building for 64-bit ARM Linux (Debian arm64, so Raspberry Pi OS 64-bit) with Debian's cross compiler, against
# an arm64 root of this machine's Debian release given as CMAKE_SYSROOT (tools/arm64/root.sh makes one); the tests
# run in that root under the qemu-user named by KELMORA_QEMU (tools/arm64/qemu.sh unpacks one), as this machine need
# not run arm64 programs by itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
if(NOT IS_DIRECTORY "${CMAKE_SYSROOT}")
  message(FATAL_ERROR "Set CMAKE_SYSROOT to a Debian arm64 root, as made by tools/arm64/root.sh.")
endif()
if(NOT KELMORA_QEMU)
  set(KELMORA_QEMU qemu-aarch64)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's code generators (moc, uic, rcc) are the machine's own, of the same Qt version as the root's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# The tests see this machine's files, as a program on an arm64 Debian system sees its own: only the program's
# loader, libraries and Qt plugins come from the root, named where they lie here. (qemu-user's -L would show the
# root's files in place of the machine's, /dev among them, and as the ordinary user some tests switch to, none at
# all where the root lies in root's own home.)
# The loader lies in /lib up to Debian 12 and in /usr/lib from Debian 13 on; the unpacked root has no link between them.
set(loader ${CMAKE_SYSROOT}/lib/ld-linux-aarch64.so.1)
if(NOT EXISTS ${loader})
  set(loader ${CMAKE_SYSROOT}/usr/lib/ld-linux-aarch64.so.1)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
  env QT_PLUGIN_PATH=${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu/qt6/plugins
  ${KELMORA_QEMU} ${loader}
    --library-path ${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu:${CMAKE_SYSROOT}/lib/aarch64-linux-gnu)
# The Debian package is for arm64.
set(KELMORA_DEBIAN_ARCHITECTURE arm64)
