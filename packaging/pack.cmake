# Packs the Debian package in the build folder and unpacks it beside, for the package tests.
#   cmake -DCPACK=cpack -DBUILD=build -DDEB=build/kelmora_V_ARCH.deb -DUNPACKED=build/package-check -P pack.cmake
file(REMOVE ${DEB})
execute_process(COMMAND ${CPACK} -G DEB WORKING_DIRECTORY ${BUILD} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${UNPACKED})
execute_process(COMMAND dpkg-deb -x ${DEB} ${UNPACKED} COMMAND_ERROR_IS_FATAL ANY)
