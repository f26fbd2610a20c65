# SPDX-License-Identifier: MIT
# The POSIX terminal layer: glyphs, key sequences, and the console itself
# driven through a pseudo-terminal.
add_executable(terminal_unit_tests
  unit/glyphs_test.cpp
  unit/posix_locale_test.cpp
  unit/utf8_render_test.cpp
  unit/key_decoder_test.cpp
  unit/line_editor_test.cpp
  unit/terminal_console_test.cpp
  unit/terminal_signals_test.cpp
  unit/screen_copy_test.cpp
  unit/fd_io_test.cpp
  unit/named_file_system_test.cpp
  unit/anonymous_file_test.cpp
  unit/ending_signals_test.cpp
)
target_link_libraries(terminal_unit_tests PRIVATE helpview_posix helpview_services helpview_test_tables GTest::gtest_main)
gtest_discover_tests(terminal_unit_tests PROPERTIES TIMEOUT 120)
