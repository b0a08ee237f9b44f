# SPDX-License-Identifier: MIT
# Read by cpack before each generator runs. A Debian package installs under
# /usr, and the program looks for its desktop module below the prefix that it
# was built for: a build for another prefix (/usr/local unless told) is
# packaged from a build of its own for /usr, made in its folder deb-usr/ with
# the hardening that Debian builds its packages with.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
if(NOT CPACK_ASKLET_SYSTEM_NAME STREQUAL "Linux")
  message(FATAL_ERROR "A Debian package holds the Linux program; this build is for "
                      "${CPACK_ASKLET_SYSTEM_NAME} (cpack -G ZIP makes its package).")
endif()
# The dependencies are read from the binaries by dpkg-shlibdeps, which is
# given the binaries that `file` finds.
foreach(tool dpkg-shlibdeps file)
  find_program(ASKLET_${tool} ${tool})
  if(NOT ASKLET_${tool})
    message(FATAL_ERROR "A Debian package needs ${tool}: "
                        "sudo apt-get install --no-install-recommends dpkg-dev file")
  endif()
endforeach()
if(CPACK_ASKLET_INSTALL_PREFIX STREQUAL "/usr")
  return()
endif()
set(build ${CPACK_ASKLET_BINARY_DIR}/deb-usr)
message(STATUS "This build is for ${CPACK_ASKLET_INSTALL_PREFIX}; the package is made "
               "from a build for /usr in ${build}")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CPACK_ASKLET_SOURCE_DIR} -B ${build}
                        -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF
                        -DCMAKE_BUILD_TYPE=${CPACK_ASKLET_BUILD_TYPE}
                        -DCMAKE_CXX_COMPILER=${CPACK_ASKLET_CXX_COMPILER}
                        "-DCMAKE_CXX_FLAGS=${CPACK_ASKLET_CXX_FLAGS} -D_FORTIFY_SOURCE=2 -fstack-protector-strong"
                        "-DASKLET_MAINTAINER=${CPACK_PACKAGE_CONTACT}"
                        "-DASKLET_HOMEPAGE=${CPACK_PACKAGE_HOMEPAGE_URL}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --parallel 2
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_INSTALL_CMAKE_PROJECTS "${build};${CPACK_PACKAGE_NAME};ALL;/")
