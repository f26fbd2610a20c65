# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a build configured with
# HELPVIEW_STATIC_LINK=OFF (`cmake --preset package`) gives
# helpview_VERSION_ARCH.deb, laid out under /usr by the install rules.

# The maintainer: whoever builds the package names themselves, as Debian's
# tools take them from DEBFULLNAME and DEBEMAIL. These are read at every
# configure, never kept in the cache, so that the next configure follows
# them; HELPVIEW_MAINTAINER, when given, names the maintainer instead.
set(HELPVIEW_MAINTAINER "" CACHE STRING
    "Maintainer named in the Debian package, Name <address> (empty: DEBFULLNAME <DEBEMAIL>)")
if(NOT HELPVIEW_MAINTAINER STREQUAL "")
  set(helpview_maintainer ${HELPVIEW_MAINTAINER})
elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(helpview_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(helpview_maintainer "the helpview authors <authors@helpview.invalid>")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME helpview)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${helpview_maintainer})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen help file viewer for text terminals")
set(CPACK_PACKAGE_DESCRIPTION
  "helpview shows a help file one screen at a time on a text terminal: the
file's title and contents list, then the screen the user asks for by
number, with Enter for the next screen, M for the contents list and Esc to
leave. Help files are plain text with CR LF line ends, shown in the PC
character set (code page 437).

helpview-check reads help files with the viewer's own line rules and
reports, in the form compilers use, every trap a reader would meet: LF
line ends, missing or out-of-order screen markers, contents entries that
match no screen, lines, titles and screens too long for 80 x 25.

helpview-build writes a help file from a Markdown document, laid out so
that helpview-check passes it clean.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# unix2dos converts the LF line ends that helpview-check reports.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS dos2unix)
find_program(HELPVIEW_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(HELPVIEW_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # Without dpkg-dev the run-time libraries of a C++ program are named here.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()

# Only a build whose helpview takes the C library from the system is
# packaged: a static one would keep the library's security fixes from it.
set(CPACK_HELPVIEW_LINK ${HELPVIEW_LINK})
# Its file times come from SOURCE_DATE_EPOCH or the last commit.
find_package(Git QUIET)
set(CPACK_HELPVIEW_GIT "${GIT_EXECUTABLE}")
set(CPACK_HELPVIEW_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_config.cmake)

include(CPack)
