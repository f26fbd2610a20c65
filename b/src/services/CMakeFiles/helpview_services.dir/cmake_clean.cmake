file(REMOVE_RECURSE
  "CMakeFiles/helpview_services.dir/cell_model.cpp.o"
  "CMakeFiles/helpview_services.dir/cell_model.cpp.o.d"
  "CMakeFiles/helpview_services.dir/cp437_glyphs.cpp.o"
  "CMakeFiles/helpview_services.dir/cp437_glyphs.cpp.o.d"
  "CMakeFiles/helpview_services.dir/document_names.cpp.o"
  "CMakeFiles/helpview_services.dir/document_names.cpp.o.d"
  "CMakeFiles/helpview_services.dir/file_table.cpp.o"
  "CMakeFiles/helpview_services.dir/file_table.cpp.o.d"
  "CMakeFiles/helpview_services.dir/glyphs.cpp.o"
  "CMakeFiles/helpview_services.dir/glyphs.cpp.o.d"
  "CMakeFiles/helpview_services.dir/key_decoder.cpp.o"
  "CMakeFiles/helpview_services.dir/key_decoder.cpp.o.d"
  "CMakeFiles/helpview_services.dir/line_editor.cpp.o"
  "CMakeFiles/helpview_services.dir/line_editor.cpp.o.d"
  "CMakeFiles/helpview_services.dir/locale.cpp.o"
  "CMakeFiles/helpview_services.dir/locale.cpp.o.d"
  "CMakeFiles/helpview_services.dir/screen_copy.cpp.o"
  "CMakeFiles/helpview_services.dir/screen_copy.cpp.o.d"
  "CMakeFiles/helpview_services.dir/text.cpp.o"
  "CMakeFiles/helpview_services.dir/text.cpp.o.d"
  "CMakeFiles/helpview_services.dir/text_unit.cpp.o"
  "CMakeFiles/helpview_services.dir/text_unit.cpp.o.d"
  "CMakeFiles/helpview_services.dir/utf8.cpp.o"
  "CMakeFiles/helpview_services.dir/utf8.cpp.o.d"
  "libhelpview_services.a"
  "libhelpview_services.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/helpview_services.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
