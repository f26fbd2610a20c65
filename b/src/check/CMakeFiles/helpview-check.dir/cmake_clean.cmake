file(REMOVE_RECURSE
  "CMakeFiles/helpview-check.dir/main.cpp.o"
  "CMakeFiles/helpview-check.dir/main.cpp.o.d"
  "helpview-check"
  "helpview-check.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/helpview-check.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
