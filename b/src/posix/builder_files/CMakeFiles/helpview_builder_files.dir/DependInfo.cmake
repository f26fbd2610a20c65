
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/me/src/posix/builder_files/input_file.cpp" "src/posix/builder_files/CMakeFiles/helpview_builder_files.dir/input_file.cpp.o" "gcc" "src/posix/builder_files/CMakeFiles/helpview_builder_files.dir/input_file.cpp.o.d"
  "/work/wt/me/src/posix/builder_files/output_file.cpp" "src/posix/builder_files/CMakeFiles/helpview_builder_files.dir/output_file.cpp.o" "gcc" "src/posix/builder_files/CMakeFiles/helpview_builder_files.dir/output_file.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/me/b/src/services/CMakeFiles/helpview_services.dir/DependInfo.cmake"
  "/work/wt/me/b/src/posix/CMakeFiles/helpview_posix.dir/DependInfo.cmake"
  "/work/wt/me/b/src/helpfile/CMakeFiles/helpview_helpfile.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
