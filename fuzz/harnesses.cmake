# The fuzz targets' harnesses, compiled once for the fuzz targets and for the tests that replay the kept
# inputs through them. Included from the top level when tests or fuzz targets are built.
add_library(kz_fuzz_harnesses STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fuzz_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/receive_path_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world_packets_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world_fuzz_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/walk_packets_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world_draw_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/interface_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overhead_text_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_line_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/general_info_status_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/speech_window_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/house_minor_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/house_designer_harness.cpp)
target_include_directories(kz_fuzz_harnesses PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kz_fuzz_harnesses PUBLIC client_core kz_fixture_writers)
target_compile_definitions(kz_fuzz_harnesses PUBLIC KZ_FUZZ_CORPUS_DIR="${CMAKE_CURRENT_LIST_DIR}/corpus")
kz_precompile_std_headers(kz_fuzz_harnesses)
