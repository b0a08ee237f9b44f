# SPDX-License-Identifier: MIT
# Packages of what `cmake --install` lays out: `cpack -G DEB` in a build for
# Linux makes two, asklet_<version>_<arch>.deb with the program, which needs
# only the C library, and asklet-gtk_<version>_<arch>.deb with the desktop
# module, which asklet recommends; both install under /usr. `cpack -G ZIP` in
# the cross build for Windows makes asklet-<version>-win64.zip, one folder
# with asklet.exe, its README, licence, manual and a parameter file beside it.
#
# Who packaged it is the packager's to say: -DASKLET_MAINTAINER='Name
# <address>' (else Debian's DEBFULLNAME and DEBEMAIL, as dch takes them), and
# -DASKLET_HOMEPAGE=https://... for the Homepage field, which is left out
# when empty.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(maintainer "Unnamed packager (set ASKLET_MAINTAINER) <unnamed-packager@asklet.invalid>")
endif()
set(ASKLET_MAINTAINER ${maintainer}
    CACHE STRING "Who answers for the package: Name <address>")
set(ASKLET_HOMEPAGE "" CACHE STRING "The Homepage field of the package; none when empty")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the Asklet authors")
set(CPACK_PACKAGE_CONTACT ${ASKLET_MAINTAINER})
if(ASKLET_HOMEPAGE)
  set(CPACK_PACKAGE_HOMEPAGE_URL ${ASKLET_HOMEPAGE})
endif()
# Each package's description: its summary line, then the long text. (No
# summary of the whole, which CPack would put before each.)
set(CPACK_DEBIAN_ASKLET_DESCRIPTION [[asks one question, then starts the command of the answer
Asklet shows one message box: a text, a caption, a button set (OK,
OK and Cancel, Yes and No, Yes, No and Cancel), an icon and a
preselected button, taken from its options and from a parameter
file beside the program. By the answer, or by the preselected
button's answer when a timeout passes first, it starts one of two
commands (a program with arguments, a document, a folder) and ends.

Each link to asklet is a launcher of its own with its own parameter
file, for a menu entry, a key binding or a cron job that asks
before it acts. In a terminal the prompt is drawn on the terminal;
with a display and the package asklet-gtk, it is a GTK dialog.]])
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL asklet gtk)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_ASKLET_PACKAGE_NAME asklet)
set(CPACK_DEBIAN_ASKLET_PACKAGE_RECOMMENDS asklet-gtk)
set(CPACK_DEBIAN_GTK_PACKAGE_NAME asklet-gtk)
set(CPACK_DEBIAN_GTK_PACKAGE_DEPENDS "asklet (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_GTK_DESCRIPTION [[GTK dialog for asklet
The desktop module of asklet: its prompt and messages as GTK dialogs on
X or Wayland, and the opening of documents and folders in the desktop's
default applications. asklet loads it only when a display is named or
a document or folder is opened; without it, the prompt is drawn on the
terminal.]])
# The dependencies are those that dpkg-shlibdeps finds in the binaries: the
# C library for the program, GTK and what it needs for the module; added to
# those given above.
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
