
# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/helpview_installed.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
