
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/me/src/posix/anonymous_file.cpp" "src/posix/CMakeFiles/helpview_posix.dir/anonymous_file.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/anonymous_file.cpp.o.d"
  "/work/wt/me/src/posix/c_library_case.cpp" "src/posix/CMakeFiles/helpview_posix.dir/c_library_case.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/c_library_case.cpp.o.d"
  "/work/wt/me/src/posix/child_process.cpp" "src/posix/CMakeFiles/helpview_posix.dir/child_process.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/child_process.cpp.o.d"
  "/work/wt/me/src/posix/ending_signals.cpp" "src/posix/CMakeFiles/helpview_posix.dir/ending_signals.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/ending_signals.cpp.o.d"
  "/work/wt/me/src/posix/fd_io.cpp" "src/posix/CMakeFiles/helpview_posix.dir/fd_io.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/fd_io.cpp.o.d"
  "/work/wt/me/src/posix/help_by_name.cpp" "src/posix/CMakeFiles/helpview_posix.dir/help_by_name.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/help_by_name.cpp.o.d"
  "/work/wt/me/src/posix/named_file_system.cpp" "src/posix/CMakeFiles/helpview_posix.dir/named_file_system.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/named_file_system.cpp.o.d"
  "/work/wt/me/src/posix/posix_file_system.cpp" "src/posix/CMakeFiles/helpview_posix.dir/posix_file_system.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/posix_file_system.cpp.o.d"
  "/work/wt/me/src/posix/posix_locale.cpp" "src/posix/CMakeFiles/helpview_posix.dir/posix_locale.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/posix_locale.cpp.o.d"
  "/work/wt/me/src/posix/stream_input.cpp" "src/posix/CMakeFiles/helpview_posix.dir/stream_input.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/stream_input.cpp.o.d"
  "/work/wt/me/src/posix/terminal_console.cpp" "src/posix/CMakeFiles/helpview_posix.dir/terminal_console.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/terminal_console.cpp.o.d"
  "/work/wt/me/src/posix/terminal_input.cpp" "src/posix/CMakeFiles/helpview_posix.dir/terminal_input.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/terminal_input.cpp.o.d"
  "/work/wt/me/src/posix/terminal_modes.cpp" "src/posix/CMakeFiles/helpview_posix.dir/terminal_modes.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/terminal_modes.cpp.o.d"
  "/work/wt/me/src/posix/terminal_screen.cpp" "src/posix/CMakeFiles/helpview_posix.dir/terminal_screen.cpp.o" "gcc" "src/posix/CMakeFiles/helpview_posix.dir/terminal_screen.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/me/b/src/services/CMakeFiles/helpview_services.dir/DependInfo.cmake"
  "/work/wt/me/b/src/helpfile/CMakeFiles/helpview_helpfile.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
