# SPDX-License-Identifier: MIT
# Read by cpack before it packages: the Debian package holds a helpview that
# takes the C library from the system, so that the library's security fixes
# reach it, and never a sanitizer build.
if(CPACK_HELPVIEW_LINK STREQUAL "static")
  message(FATAL_ERROR "This build links helpview statically; the package must take the C library "
                      "from the system. Package a build configured with -DHELPVIEW_STATIC_LINK=OFF, "
                      "such as `cmake --workflow --preset package`.")
elseif(CPACK_HELPVIEW_LINK STREQUAL "sanitizer")
  message(FATAL_ERROR "This is a sanitizer build, which is for tests only; package a build "
                      "without HELPVIEW_SANITIZE or HELPVIEW_FUZZ.")
elseif(NOT CPACK_HELPVIEW_LINK STREQUAL "shared-libc")
  message(FATAL_ERROR "Unknown link '${CPACK_HELPVIEW_LINK}' for helpview.")
endif()
