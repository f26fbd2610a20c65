
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/me/src/services/cell_model.cpp" "src/services/CMakeFiles/helpview_services.dir/cell_model.cpp.o" "gcc" "src/services/CMakeFiles/helpview_services.dir/cell_model.cpp.o.d"
  "/work/wt/me/src/services/cp437_glyphs.cpp" "src/services/CMakeFiles/helpview_services.dir/cp437_glyphs.cpp.o" "gcc" "src/services/CMakeFiles/helpview_services.dir/cp437_glyphs.cpp.o.d"
  "/work/wt/me/src/services/document_names.cpp" "src/services/CMakeFiles/helpview_services.dir/document_names.cpp.o" "gcc" "src/services/CMakeFiles/helpview_services.dir/document_names.cpp.o.d"
  "/work/wt/me/src/services/file_table.cpp" "src/services/CMakeFiles/helpview_services.dir/file_table.cpp.o" "gcc" "src/services/CMakeFiles/helpview_services.dir/file_table.cpp.o.d"
  "/work/wt/me/src/services/glyphs.cpp" "src/services/CMakeFiles/helpview_services.dir/glyphs.cpp.o" "gcc" "src/services/CMakeFiles/helpview_services.dir/glyphs.cpp.o.d"
  "/work/wt/me/src/services/key_decoder.cpp" "src/services/CMakeFiles/helpview_services.dir/key_decoder.cpp.o" "gcc" "src/services/CMakeFiles/helpview_services.dir/key_decoder.cpp.o.d"
  "/work/wt/me/src/services/line_editor.cpp" "src/services/CMakeFiles/helpview_services.dir/line_editor.cpp.o" "gcc" "src/services/CMakeFiles/helpview_services.dir/line_editor.cpp.o.d"
  "/work/wt/me/src/services/locale.cpp" "src/services/CMakeFiles/helpview_services.dir/locale.cpp.o" "gcc" "src/services/CMakeFiles/helpview_services.dir/locale.cpp.o.d"
  "/work/wt/me/src/services/screen_copy.cpp" "src/services/CMakeFiles/helpview_services.dir/screen_copy.cpp.o" "gcc" "src/services/CMakeFiles/helpview_services.dir/screen_copy.cpp.o.d"
  "/work/wt/me/src/services/text.cpp" "src/services/CMakeFiles/helpview_services.dir/text.cpp.o" "gcc" "src/services/CMakeFiles/helpview_services.dir/text.cpp.o.d"
  "/work/wt/me/src/services/text_unit.cpp" "src/services/CMakeFiles/helpview_services.dir/text_unit.cpp.o" "gcc" "src/services/CMakeFiles/helpview_services.dir/text_unit.cpp.o.d"
  "/work/wt/me/src/services/utf8.cpp" "src/services/CMakeFiles/helpview_services.dir/utf8.cpp.o" "gcc" "src/services/CMakeFiles/helpview_services.dir/utf8.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
