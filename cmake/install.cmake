# What `cmake --install` puts where: the two programs in bin, the manual
# pages in share/man (compressed when gzip is at hand, as Debian keeps them),
# the bundled guide and the UTF-8 example in share/doc/helpview. The Debian
# package is built from the same rules.
include(GNUInstallDirs)

install(TARGETS helpview helpview-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

find_program(HELPVIEW_GZIP gzip)
set(helpview_man_pages helpview.1 helpview-check.1 helpview.5)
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
endif()

install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.hlp ${PROJECT_SOURCE_DIR}/docs/utf8-example.hlp
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
