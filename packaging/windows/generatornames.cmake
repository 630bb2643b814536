# Read by cpack for each package it packs: the installer is named for what it is, beside the zip of the same files.
if(CPACK_GENERATOR STREQUAL "NSIS")
  string(APPEND CPACK_PACKAGE_FILE_NAME "-setup")
endif()
