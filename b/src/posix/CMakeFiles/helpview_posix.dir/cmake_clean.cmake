file(REMOVE_RECURSE
  "CMakeFiles/helpview_posix.dir/anonymous_file.cpp.o"
  "CMakeFiles/helpview_posix.dir/anonymous_file.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/c_library_case.cpp.o"
  "CMakeFiles/helpview_posix.dir/c_library_case.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/child_process.cpp.o"
  "CMakeFiles/helpview_posix.dir/child_process.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/ending_signals.cpp.o"
  "CMakeFiles/helpview_posix.dir/ending_signals.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/fd_io.cpp.o"
  "CMakeFiles/helpview_posix.dir/fd_io.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/help_by_name.cpp.o"
  "CMakeFiles/helpview_posix.dir/help_by_name.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/named_file_system.cpp.o"
  "CMakeFiles/helpview_posix.dir/named_file_system.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/posix_file_system.cpp.o"
  "CMakeFiles/helpview_posix.dir/posix_file_system.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/posix_locale.cpp.o"
  "CMakeFiles/helpview_posix.dir/posix_locale.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/stream_input.cpp.o"
  "CMakeFiles/helpview_posix.dir/stream_input.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/terminal_console.cpp.o"
  "CMakeFiles/helpview_posix.dir/terminal_console.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/terminal_input.cpp.o"
  "CMakeFiles/helpview_posix.dir/terminal_input.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/terminal_modes.cpp.o"
  "CMakeFiles/helpview_posix.dir/terminal_modes.cpp.o.d"
  "CMakeFiles/helpview_posix.dir/terminal_screen.cpp.o"
  "CMakeFiles/helpview_posix.dir/terminal_screen.cpp.o.d"
  "libhelpview_posix.a"
  "libhelpview_posix.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/helpview_posix.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
