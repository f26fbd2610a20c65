# SPDX-License-Identifier: MIT
# What `cmake --install` puts where: the programs in bin (helpview-build
# when its libraries were found), the manual pages in share/man (compressed
# when gzip is at hand, as Debian keeps them), the guide in share/helpview
# as helpview.hlp (where a lookup by name finds it), the UTF-8 example, the
# builder's example, the licence and the changelog in share/doc/helpview,
# the bash completion (one file, linked for each other program) where
# bash-completion loads it.
# The Debian package (debian/) is built from the same rules.
include(GNUInstallDirs)
# Folders are made 755 whatever the umask of whoever installs; files take
# install()'s fixed modes.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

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

install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.hlp
        DESTINATION ${CMAKE_INSTALL_DATADIR}/helpview RENAME helpview.hlp)
install(FILES ${PROJECT_SOURCE_DIR}/docs/utf8-example.hlp
              ${PROJECT_SOURCE_DIR}/docs/builder-example.md ${PROJECT_SOURCE_DIR}/docs/builder-example.hlp
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The licence in Debian's machine-readable format and the changelog in
# Debian's, the package's own files.
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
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
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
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
