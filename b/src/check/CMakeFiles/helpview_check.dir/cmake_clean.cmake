file(REMOVE_RECURSE
  "CMakeFiles/helpview_check.dir/encoding_checks.cpp.o"
  "CMakeFiles/helpview_check.dir/encoding_checks.cpp.o.d"
  "CMakeFiles/helpview_check.dir/help_file_check.cpp.o"
  "CMakeFiles/helpview_check.dir/help_file_check.cpp.o.d"
  "CMakeFiles/helpview_check.dir/line_end_checks.cpp.o"
  "CMakeFiles/helpview_check.dir/line_end_checks.cpp.o.d"
  "CMakeFiles/helpview_check.dir/line_scan.cpp.o"
  "CMakeFiles/helpview_check.dir/line_scan.cpp.o.d"
  "CMakeFiles/helpview_check.dir/recording_file_system.cpp.o"
  "CMakeFiles/helpview_check.dir/recording_file_system.cpp.o.d"
  "CMakeFiles/helpview_check.dir/report.cpp.o"
  "CMakeFiles/helpview_check.dir/report.cpp.o.d"
  "CMakeFiles/helpview_check.dir/structure_checks.cpp.o"
  "CMakeFiles/helpview_check.dir/structure_checks.cpp.o.d"
  "CMakeFiles/helpview_check.dir/survey.cpp.o"
  "CMakeFiles/helpview_check.dir/survey.cpp.o.d"
  "libhelpview_check.a"
  "libhelpview_check.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/helpview_check.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
