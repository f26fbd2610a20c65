file(REMOVE_RECURSE
  "CMakeFiles/helpview-build.dir/main.cpp.o"
  "CMakeFiles/helpview-build.dir/main.cpp.o.d"
  "helpview-build"
  "helpview-build.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/helpview-build.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
