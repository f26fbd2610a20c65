file(REMOVE_RECURSE
  "CMakeFiles/helpview_man_pages"
  "man/helpview-build.1.gz"
  "man/helpview-check.1.gz"
  "man/helpview.1.gz"
  "man/helpview.5.gz"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/helpview_man_pages.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
