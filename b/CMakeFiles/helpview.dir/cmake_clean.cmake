file(REMOVE_RECURSE
  "CMakeFiles/helpview.dir/src/main.cpp.o"
  "CMakeFiles/helpview.dir/src/main.cpp.o.d"
  "helpview"
  "helpview.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/helpview.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
