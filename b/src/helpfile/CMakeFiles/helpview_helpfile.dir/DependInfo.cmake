
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/me/src/helpfile/diagnostics.cpp" "src/helpfile/CMakeFiles/helpview_helpfile.dir/diagnostics.cpp.o" "gcc" "src/helpfile/CMakeFiles/helpview_helpfile.dir/diagnostics.cpp.o.d"
  "/work/wt/me/src/helpfile/format.cpp" "src/helpfile/CMakeFiles/helpview_helpfile.dir/format.cpp.o" "gcc" "src/helpfile/CMakeFiles/helpview_helpfile.dir/format.cpp.o.d"
  "/work/wt/me/src/helpfile/layout.cpp" "src/helpfile/CMakeFiles/helpview_helpfile.dir/layout.cpp.o" "gcc" "src/helpfile/CMakeFiles/helpview_helpfile.dir/layout.cpp.o.d"
  "/work/wt/me/src/helpfile/matcher.cpp" "src/helpfile/CMakeFiles/helpview_helpfile.dir/matcher.cpp.o" "gcc" "src/helpfile/CMakeFiles/helpview_helpfile.dir/matcher.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/me/b/src/services/CMakeFiles/helpview_services.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
