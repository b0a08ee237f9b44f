# Packages of what `cmake --install` lays out: `cpack -G DEB` in a build for
# Linux makes asklet_<version>_<arch>.deb, installed under /usr; `cpack -G ZIP`
# in the cross build for Windows makes asklet-<version>-win64.zip, one folder
# with asklet.exe, the README and a parameter file beside it.
set(ASKLET_MAINTAINER "Asklet developers <asklet@example.org>"
    CACHE STRING "Who answers for the package: name <address>")
set(ASKLET_HOMEPAGE "https://example.org/asklet" CACHE STRING "The project's home page")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "Asklet developers")
set(CPACK_PACKAGE_CONTACT ${ASKLET_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${ASKLET_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "asks one question, then starts the command of the answer")
set(CPACK_PACKAGE_DESCRIPTION [[
Asklet shows one message box: a text, a caption, a button set (OK,
OK and Cancel, Yes and No, Yes, No and Cancel), an icon and a
preselected button, taken from its options and from a parameter
file beside the program. By the answer, or by the preselected
button's answer when a timeout passes first, it starts one of two
commands (a program with arguments, a document, a folder) and ends.

Each link to asklet is a launcher of its own with its own parameter
file, for a menu entry, a key binding or a cron job that asks
before it acts. With a display the prompt is a GTK dialog, loaded
only then; in a terminal it is drawn on the terminal.]])
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are those that dpkg-shlibdeps finds in the binaries:
# libgtk-3-0 and what it needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()
# What packaging-generator.cmake needs to make a build for /usr.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/packaging-generator.cmake)
set(CPACK_ASKLET_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_ASKLET_BINARY_DIR ${PROJECT_BINARY_DIR})
set(CPACK_ASKLET_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_ASKLET_SYSTEM_NAME ${CMAKE_SYSTEM_NAME})
set(CPACK_ASKLET_BUILD_TYPE ${CMAKE_BUILD_TYPE})
set(CPACK_ASKLET_CXX_COMPILER ${CMAKE_CXX_COMPILER})
set(CPACK_ASKLET_CXX_FLAGS ${CMAKE_CXX_FLAGS})
include(CPack)
