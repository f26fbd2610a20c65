file(REMOVE_RECURSE
  "../../README.hlp"
  "CMakeFiles/helpview_readme"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/helpview_readme.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
