
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/me/src/check/encoding_checks.cpp" "src/check/CMakeFiles/helpview_check.dir/encoding_checks.cpp.o" "gcc" "src/check/CMakeFiles/helpview_check.dir/encoding_checks.cpp.o.d"
  "/work/wt/me/src/check/help_file_check.cpp" "src/check/CMakeFiles/helpview_check.dir/help_file_check.cpp.o" "gcc" "src/check/CMakeFiles/helpview_check.dir/help_file_check.cpp.o.d"
  "/work/wt/me/src/check/line_end_checks.cpp" "src/check/CMakeFiles/helpview_check.dir/line_end_checks.cpp.o" "gcc" "src/check/CMakeFiles/helpview_check.dir/line_end_checks.cpp.o.d"
  "/work/wt/me/src/check/line_scan.cpp" "src/check/CMakeFiles/helpview_check.dir/line_scan.cpp.o" "gcc" "src/check/CMakeFiles/helpview_check.dir/line_scan.cpp.o.d"
  "/work/wt/me/src/check/recording_file_system.cpp" "src/check/CMakeFiles/helpview_check.dir/recording_file_system.cpp.o" "gcc" "src/check/CMakeFiles/helpview_check.dir/recording_file_system.cpp.o.d"
  "/work/wt/me/src/check/report.cpp" "src/check/CMakeFiles/helpview_check.dir/report.cpp.o" "gcc" "src/check/CMakeFiles/helpview_check.dir/report.cpp.o.d"
  "/work/wt/me/src/check/structure_checks.cpp" "src/check/CMakeFiles/helpview_check.dir/structure_checks.cpp.o" "gcc" "src/check/CMakeFiles/helpview_check.dir/structure_checks.cpp.o.d"
  "/work/wt/me/src/check/survey.cpp" "src/check/CMakeFiles/helpview_check.dir/survey.cpp.o" "gcc" "src/check/CMakeFiles/helpview_check.dir/survey.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/me/b/src/helpfile/CMakeFiles/helpview_helpfile.dir/DependInfo.cmake"
  "/work/wt/me/b/src/services/CMakeFiles/helpview_services.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
