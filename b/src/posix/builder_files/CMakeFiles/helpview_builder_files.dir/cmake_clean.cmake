file(REMOVE_RECURSE
  "CMakeFiles/helpview_builder_files.dir/input_file.cpp.o"
  "CMakeFiles/helpview_builder_files.dir/input_file.cpp.o.d"
  "CMakeFiles/helpview_builder_files.dir/output_file.cpp.o"
  "CMakeFiles/helpview_builder_files.dir/output_file.cpp.o.d"
  "libhelpview_builder_files.a"
  "libhelpview_builder_files.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/helpview_builder_files.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
