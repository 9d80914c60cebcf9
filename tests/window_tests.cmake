# SPDX-License-Identifier: GPL-3.0-or-later
# The window's tests: QTest programs on the offscreen platform. They run the
# window's own code (the kroazer_window library that the program is made of)
# against the real vezed library; the linker routes the window's calls into
# the library and its pattern block's malloc and free through recorders that
# pass every call on (--wrap), so nothing of the program is replaced.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_library(window_test_support STATIC window_test_support.cpp window_test_support.h)
target_link_libraries(window_test_support PUBLIC kroazer_window Qt6::Test)
target_link_libraries(window_test_support PRIVATE kroazer_warnings)

# kroazer_window_test(NAME [PLAIN]): one QTest program NAME.cpp; PLAIN ones
# do without the recorders.
function(kroazer_window_test name)
  cmake_parse_arguments(T "PLAIN" "" "" ${ARGN})
  add_executable(${name} ${name}.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(T_PLAIN)
    target_link_libraries(${name} PRIVATE kroazer_window Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE window_test_support kroazer_window vezed winshim Qt6::Test)
    target_link_options(${name} PRIVATE
      -Wl,--wrap=vezedInit -Wl,--wrap=vezedGeriou -Wl,--wrap=vezedExit -Wl,--wrap=malloc -Wl,--wrap=free)
  endif()
  target_link_libraries(${name} PRIVATE kroazer_warnings)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
  target_compile_definitions(${name} PRIVATE KROAZER_BIN_DIR="${KROAZER_BIN_DIR}" KROAZER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CACHE_HOME=${KROAZER_TEST_CACHE_HOME}" TIMEOUT 120)
  if(KROAZER_SANITIZE)
    # Qt's plugins dlopen libraries with thread-local variables (libjpeg for
    # the form's picture). GCC 12's LeakSanitizer takes a dynamic TLS block
    # that malloc placed 16 bytes into a page for an old glibc layout and
    # reads ASan's chunk header as its bounds, then crashes scanning them.
    # Without the __tls_get_addr hook those blocks, which glibc allocates
    # with malloc, are still found through the thread's DTV, and every leak
    # is still reported.
    set_property(TEST ${name} PROPERTY ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::intercept_tls_get_addr=0")
  endif()
  if(TARGET vezed_dat)
    add_dependencies(${name} vezed_dat)
  endif()
endfunction()

kroazer_window_test(window_test_form)
kroazer_window_test(window_test_logic)
kroazer_window_test(window_test_combo)
kroazer_window_test(window_test_boxes)
kroazer_window_test(window_test_text PLAIN)
kroazer_window_test(window_test_program PLAIN)
add_dependencies(window_test_program kroazer)
