file(REMOVE_RECURSE
  "CMakeFiles/helpview_changelog"
  "changelog.gz"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/helpview_changelog.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
