# One libFuzzer executable per target: fuzz_runner, fuzz_layout, fuzz_story,
# fuzz_settings, fuzz_links. Their seed corpora are in fuzz/corpus/<target>/.
foreach(target runner layout story settings links)
  add_executable(fuzz_${target} ${CMAKE_SOURCE_DIR}/fuzz/${target}_fuzz.cpp)
  target_link_libraries(fuzz_${target} PRIVATE pomrin_app)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_${target} pomrin_art)
  set_target_properties(fuzz_${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endforeach()
