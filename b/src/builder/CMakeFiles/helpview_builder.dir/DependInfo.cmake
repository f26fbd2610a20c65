
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/me/src/builder/build.cpp" "src/builder/CMakeFiles/helpview_builder.dir/build.cpp.o" "gcc" "src/builder/CMakeFiles/helpview_builder.dir/build.cpp.o.d"
  "/work/wt/me/src/builder/characters.cpp" "src/builder/CMakeFiles/helpview_builder.dir/characters.cpp.o" "gcc" "src/builder/CMakeFiles/helpview_builder.dir/characters.cpp.o.d"
  "/work/wt/me/src/builder/document_input.cpp" "src/builder/CMakeFiles/helpview_builder.dir/document_input.cpp.o" "gcc" "src/builder/CMakeFiles/helpview_builder.dir/document_input.cpp.o.d"
  "/work/wt/me/src/builder/document_writer.cpp" "src/builder/CMakeFiles/helpview_builder.dir/document_writer.cpp.o" "gcc" "src/builder/CMakeFiles/helpview_builder.dir/document_writer.cpp.o.d"
  "/work/wt/me/src/builder/encoding_survey.cpp" "src/builder/CMakeFiles/helpview_builder.dir/encoding_survey.cpp.o" "gcc" "src/builder/CMakeFiles/helpview_builder.dir/encoding_survey.cpp.o.d"
  "/work/wt/me/src/builder/gzip_input.cpp" "src/builder/CMakeFiles/helpview_builder.dir/gzip_input.cpp.o" "gcc" "src/builder/CMakeFiles/helpview_builder.dir/gzip_input.cpp.o.d"
  "/work/wt/me/src/builder/help_file_writer.cpp" "src/builder/CMakeFiles/helpview_builder.dir/help_file_writer.cpp.o" "gcc" "src/builder/CMakeFiles/helpview_builder.dir/help_file_writer.cpp.o.d"
  "/work/wt/me/src/builder/line_renderer.cpp" "src/builder/CMakeFiles/helpview_builder.dir/line_renderer.cpp.o" "gcc" "src/builder/CMakeFiles/helpview_builder.dir/line_renderer.cpp.o.d"
  "/work/wt/me/src/builder/man_page.cpp" "src/builder/CMakeFiles/helpview_builder.dir/man_page.cpp.o" "gcc" "src/builder/CMakeFiles/helpview_builder.dir/man_page.cpp.o.d"
  "/work/wt/me/src/builder/markdown_tree.cpp" "src/builder/CMakeFiles/helpview_builder.dir/markdown_tree.cpp.o" "gcc" "src/builder/CMakeFiles/helpview_builder.dir/markdown_tree.cpp.o.d"
  "/work/wt/me/src/builder/source_text.cpp" "src/builder/CMakeFiles/helpview_builder.dir/source_text.cpp.o" "gcc" "src/builder/CMakeFiles/helpview_builder.dir/source_text.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/me/b/src/helpfile/CMakeFiles/helpview_helpfile.dir/DependInfo.cmake"
  "/work/wt/me/b/src/posix/CMakeFiles/helpview_posix.dir/DependInfo.cmake"
  "/work/wt/me/b/src/posix/builder_files/CMakeFiles/helpview_builder_files.dir/DependInfo.cmake"
  "/work/wt/me/b/src/services/CMakeFiles/helpview_services.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
