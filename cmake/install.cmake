# SPDX-License-Identifier: MIT
# What `cmake --install` puts where: the programs in bin (helpview-build
# when its libraries were found), the manual pages in share/man (compressed
# when gzip is at hand, as Debian keeps them), the bundled guide, the UTF-8
# example, the licence and the changelog in share/doc/helpview, the bash
# completion (one file, linked for each other program) where bash-completion
# loads it.
# The Debian package is built from the same rules.
include(GNUInstallDirs)

set(helpview_programs helpview helpview-check)
set(helpview_man_pages helpview.1 helpview-check.1 helpview.5)
if(HELPVIEW_BUILDER)
  list(APPEND helpview_programs helpview-build)
  list(APPEND helpview_man_pages helpview-build.1)
endif()
install(TARGETS ${helpview_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed programs go without the linked objects' compiler versions
# (.comment), as Debian's own packages do: nothing reads them.
if(CMAKE_OBJCOPY)
  set(helpview_installed_bindir "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
  if(IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR})
    set(helpview_installed_bindir ${CMAKE_INSTALL_BINDIR})
  endif()
  foreach(program IN LISTS helpview_programs)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                  \"\$ENV{DESTDIR}${helpview_installed_bindir}/${program}\"
                  COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()
# Everything the install rules take from the build, without the tests.
add_custom_target(helpview_installed)
add_dependencies(helpview_installed ${helpview_programs})

find_program(HELPVIEW_GZIP gzip)
set(helpview_compressed_pages)
foreach(page IN LISTS helpview_man_pages)
  string(REGEX REPLACE "^.*\\." "" section ${page})
  set(source ${PROJECT_SOURCE_DIR}/man/${page})
  if(HELPVIEW_GZIP)
    set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(
      OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -DGZIP=${HELPVIEW_GZIP} -DPAGE=${source} -DOUTPUT=${compressed}
              -P ${PROJECT_SOURCE_DIR}/cmake/compress_page.cmake
      DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/compress_page.cmake
      COMMENT "Compressing manual page ${page}"
      VERBATIM)
    list(APPEND helpview_compressed_pages ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  else()
    install(FILES ${source} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endif()
endforeach()
if(helpview_compressed_pages)
  add_custom_target(helpview_man_pages ALL DEPENDS ${helpview_compressed_pages})
  add_dependencies(helpview_installed helpview_man_pages)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.hlp ${PROJECT_SOURCE_DIR}/docs/utf8-example.hlp
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The licence as Debian's machine-readable copyright file, made from LICENSE
# so that the two cannot drift apart; Debian's short name for it is Expat.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE helpview_licence_lines)
list(POP_FRONT helpview_licence_lines helpview_licence_title)
set(helpview_copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: helpview

Files: *
")
set(helpview_licence_body "")
foreach(line IN LISTS helpview_licence_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    string(APPEND helpview_copyright "Copyright: ${CMAKE_MATCH_1}\nLicense: Expat\n")
  elseif(line STREQUAL "")
    if(NOT helpview_licence_body STREQUAL "")
      string(APPEND helpview_licence_body " .\n")
    endif()
  else()
    string(APPEND helpview_licence_body " ${line}\n")
  endif()
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/copyright "${helpview_copyright}${helpview_licence_body}")
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog, in Debian's format. The package is built by its upstream, so
# Debian's policy names it changelog.gz.
set(changelog ${PROJECT_SOURCE_DIR}/CHANGELOG)
if(HELPVIEW_GZIP)
  set(compressed ${PROJECT_BINARY_DIR}/changelog.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -DGZIP=${HELPVIEW_GZIP} -DPAGE=${changelog} -DOUTPUT=${compressed}
            -P ${PROJECT_SOURCE_DIR}/cmake/compress_page.cmake
    DEPENDS ${changelog} ${PROJECT_SOURCE_DIR}/cmake/compress_page.cmake
    COMMENT "Compressing the changelog"
    VERBATIM)
  add_custom_target(helpview_changelog ALL DEPENDS ${compressed})
  add_dependencies(helpview_installed helpview_changelog)
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME changelog)
endif()

# Bash completion: bash-completion loads a command's completion on first use
# from a file of the command's name in its completions directory. Its
# pkg-config file names that directory; under its own prefix it is taken
# relative to ours, so that --prefix and DESTDIR apply.
set(helpview_completions ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(helpview_bc_dir bash-completion completionsdir)
  pkg_get_variable(helpview_bc_prefix bash-completion prefix)
  if(helpview_bc_dir AND helpview_bc_prefix AND helpview_bc_dir MATCHES "^${helpview_bc_prefix}/(.+)$")
    set(helpview_completions ${CMAKE_MATCH_1})
  elseif(helpview_bc_dir)
    set(helpview_completions ${helpview_bc_dir})
  endif()
endif()
set(HELPVIEW_BASH_COMPLETION_DIR ${helpview_completions} CACHE PATH
    "Where the bash completions go (a relative path is under the prefix)")
# One completion serves every program: it is installed once, under the
# first name, and each other name is a link to it (a program of its own is
# added to the list and to the file's `complete` line).
set(helpview_completed_commands ${helpview_programs})
list(POP_FRONT helpview_completed_commands helpview_completion_file)
install(FILES ${PROJECT_SOURCE_DIR}/completion/helpview.bash
        DESTINATION ${HELPVIEW_BASH_COMPLETION_DIR} RENAME ${helpview_completion_file})
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/completion)
foreach(command IN LISTS helpview_completed_commands)
  file(CREATE_LINK ${helpview_completion_file} ${PROJECT_BINARY_DIR}/completion/${command} SYMBOLIC)
  install(FILES ${PROJECT_BINARY_DIR}/completion/${command} DESTINATION ${HELPVIEW_BASH_COMPLETION_DIR})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
