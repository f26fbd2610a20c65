file(REMOVE_RECURSE
  "CMakeFiles/helpview_viewer.dir/command_options.cpp.o"
  "CMakeFiles/helpview_viewer.dir/command_options.cpp.o.d"
  "CMakeFiles/helpview_viewer.dir/contents_menu.cpp.o"
  "CMakeFiles/helpview_viewer.dir/contents_menu.cpp.o.d"
  "CMakeFiles/helpview_viewer.dir/find_all.cpp.o"
  "CMakeFiles/helpview_viewer.dir/find_all.cpp.o.d"
  "CMakeFiles/helpview_viewer.dir/finding.cpp.o"
  "CMakeFiles/helpview_viewer.dir/finding.cpp.o.d"
  "CMakeFiles/helpview_viewer.dir/help_screen.cpp.o"
  "CMakeFiles/helpview_viewer.dir/help_screen.cpp.o.d"
  "CMakeFiles/helpview_viewer.dir/navigation.cpp.o"
  "CMakeFiles/helpview_viewer.dir/navigation.cpp.o.d"
  "CMakeFiles/helpview_viewer.dir/open_failure.cpp.o"
  "CMakeFiles/helpview_viewer.dir/open_failure.cpp.o.d"
  "CMakeFiles/helpview_viewer.dir/pager.cpp.o"
  "CMakeFiles/helpview_viewer.dir/pager.cpp.o.d"
  "CMakeFiles/helpview_viewer.dir/selection.cpp.o"
  "CMakeFiles/helpview_viewer.dir/selection.cpp.o.d"
  "CMakeFiles/helpview_viewer.dir/viewer_flow.cpp.o"
  "CMakeFiles/helpview_viewer.dir/viewer_flow.cpp.o.d"
  "libhelpview_viewer.a"
  "libhelpview_viewer.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/helpview_viewer.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
