# SPDX-License-Identifier: MIT
# Read by cpack before it packages.
#
# The Debian package holds a helpview that takes the C library from the
# system, so that the library's security fixes reach it, and never a
# sanitizer build.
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

# Two builds of one commit give the same package, byte for byte: cpack gives
# every file, directory and archive member the time SOURCE_DATE_EPOCH names.
# Without it that is the time of the last commit, found here at packaging
# time so that a build directory kept across commits follows them.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_HELPVIEW_GIT)
  execute_process(COMMAND ${CPACK_HELPVIEW_GIT} -C ${CPACK_HELPVIEW_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE helpview_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE helpview_git_status ERROR_QUIET)
  if(helpview_git_status EQUAL 0 AND helpview_commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${helpview_commit_time})
  endif()
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  message(WARNING "Neither SOURCE_DATE_EPOCH nor a git checkout: the package's file times are "
                  "those of the files, so another build will not give the same bytes.")
endif()
