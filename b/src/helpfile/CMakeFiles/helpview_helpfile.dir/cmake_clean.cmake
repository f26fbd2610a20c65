file(REMOVE_RECURSE
  "CMakeFiles/helpview_helpfile.dir/diagnostics.cpp.o"
  "CMakeFiles/helpview_helpfile.dir/diagnostics.cpp.o.d"
  "CMakeFiles/helpview_helpfile.dir/format.cpp.o"
  "CMakeFiles/helpview_helpfile.dir/format.cpp.o.d"
  "CMakeFiles/helpview_helpfile.dir/layout.cpp.o"
  "CMakeFiles/helpview_helpfile.dir/layout.cpp.o.d"
  "CMakeFiles/helpview_helpfile.dir/matcher.cpp.o"
  "CMakeFiles/helpview_helpfile.dir/matcher.cpp.o.d"
  "libhelpview_helpfile.a"
  "libhelpview_helpfile.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/helpview_helpfile.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
