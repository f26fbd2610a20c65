
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/me/src/viewer/command_options.cpp" "src/viewer/CMakeFiles/helpview_viewer.dir/command_options.cpp.o" "gcc" "src/viewer/CMakeFiles/helpview_viewer.dir/command_options.cpp.o.d"
  "/work/wt/me/src/viewer/contents_menu.cpp" "src/viewer/CMakeFiles/helpview_viewer.dir/contents_menu.cpp.o" "gcc" "src/viewer/CMakeFiles/helpview_viewer.dir/contents_menu.cpp.o.d"
  "/work/wt/me/src/viewer/find_all.cpp" "src/viewer/CMakeFiles/helpview_viewer.dir/find_all.cpp.o" "gcc" "src/viewer/CMakeFiles/helpview_viewer.dir/find_all.cpp.o.d"
  "/work/wt/me/src/viewer/finding.cpp" "src/viewer/CMakeFiles/helpview_viewer.dir/finding.cpp.o" "gcc" "src/viewer/CMakeFiles/helpview_viewer.dir/finding.cpp.o.d"
  "/work/wt/me/src/viewer/help_screen.cpp" "src/viewer/CMakeFiles/helpview_viewer.dir/help_screen.cpp.o" "gcc" "src/viewer/CMakeFiles/helpview_viewer.dir/help_screen.cpp.o.d"
  "/work/wt/me/src/viewer/navigation.cpp" "src/viewer/CMakeFiles/helpview_viewer.dir/navigation.cpp.o" "gcc" "src/viewer/CMakeFiles/helpview_viewer.dir/navigation.cpp.o.d"
  "/work/wt/me/src/viewer/open_failure.cpp" "src/viewer/CMakeFiles/helpview_viewer.dir/open_failure.cpp.o" "gcc" "src/viewer/CMakeFiles/helpview_viewer.dir/open_failure.cpp.o.d"
  "/work/wt/me/src/viewer/pager.cpp" "src/viewer/CMakeFiles/helpview_viewer.dir/pager.cpp.o" "gcc" "src/viewer/CMakeFiles/helpview_viewer.dir/pager.cpp.o.d"
  "/work/wt/me/src/viewer/selection.cpp" "src/viewer/CMakeFiles/helpview_viewer.dir/selection.cpp.o" "gcc" "src/viewer/CMakeFiles/helpview_viewer.dir/selection.cpp.o.d"
  "/work/wt/me/src/viewer/viewer_flow.cpp" "src/viewer/CMakeFiles/helpview_viewer.dir/viewer_flow.cpp.o" "gcc" "src/viewer/CMakeFiles/helpview_viewer.dir/viewer_flow.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/me/b/src/helpfile/CMakeFiles/helpview_helpfile.dir/DependInfo.cmake"
  "/work/wt/me/b/src/services/CMakeFiles/helpview_services.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
