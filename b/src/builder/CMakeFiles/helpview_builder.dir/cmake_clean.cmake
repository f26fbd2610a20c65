file(REMOVE_RECURSE
  "CMakeFiles/helpview_builder.dir/build.cpp.o"
  "CMakeFiles/helpview_builder.dir/build.cpp.o.d"
  "CMakeFiles/helpview_builder.dir/characters.cpp.o"
  "CMakeFiles/helpview_builder.dir/characters.cpp.o.d"
  "CMakeFiles/helpview_builder.dir/document_input.cpp.o"
  "CMakeFiles/helpview_builder.dir/document_input.cpp.o.d"
  "CMakeFiles/helpview_builder.dir/document_writer.cpp.o"
  "CMakeFiles/helpview_builder.dir/document_writer.cpp.o.d"
  "CMakeFiles/helpview_builder.dir/encoding_survey.cpp.o"
  "CMakeFiles/helpview_builder.dir/encoding_survey.cpp.o.d"
  "CMakeFiles/helpview_builder.dir/gzip_input.cpp.o"
  "CMakeFiles/helpview_builder.dir/gzip_input.cpp.o.d"
  "CMakeFiles/helpview_builder.dir/help_file_writer.cpp.o"
  "CMakeFiles/helpview_builder.dir/help_file_writer.cpp.o.d"
  "CMakeFiles/helpview_builder.dir/line_renderer.cpp.o"
  "CMakeFiles/helpview_builder.dir/line_renderer.cpp.o.d"
  "CMakeFiles/helpview_builder.dir/man_page.cpp.o"
  "CMakeFiles/helpview_builder.dir/man_page.cpp.o.d"
  "CMakeFiles/helpview_builder.dir/markdown_tree.cpp.o"
  "CMakeFiles/helpview_builder.dir/markdown_tree.cpp.o.d"
  "CMakeFiles/helpview_builder.dir/source_text.cpp.o"
  "CMakeFiles/helpview_builder.dir/source_text.cpp.o.d"
  "libhelpview_builder.a"
  "libhelpview_builder.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/helpview_builder.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
