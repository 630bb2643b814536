# Cross-building for 64-bit Windows with mingw-w64, tests run under Wine.
# The posix thread model is needed by GoogleTest; the compilers are named in
# full because the plain names follow whichever model was installed last.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One program file each, with no DLL of the compiler's to find.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Wine with a prefix and a home of its own inside the build folder, so nothing
# is written to the user's home; quiet, making no menu entries and offering no
# .NET or HTML engine downloads, and opening no window even where a display
# is at hand, so it starts the same on any machine.
# The C.UTF-8 locale gives Windows' ANSI code page 1252 (Wine takes it from the
# locale) with file names in UTF-8 on disk, whatever the machine's language.
set(CMAKE_CROSSCOMPILING_EMULATOR
  env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8
      HOME=${CMAKE_BINARY_DIR}/winehome WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
      WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d
      wine)
