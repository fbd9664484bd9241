# libFuzzer targets over the runner's command stream and each data loader. They need
# clang and a build tree of their own (scripts/reliability/fuzz.sh makes build-fuzz/):
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DPOMRIN_FUZZ=ON -DPOMRIN_BENCHMARKS=OFF
option(POMRIN_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(POMRIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "POMRIN_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
                      -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # clang warns of other things than GCC, whose build is the one that treats them as errors.
  list(APPEND POMRIN_WARNINGS -Wno-error)
  # The targets need the game's libraries, defined further down.
  cmake_language(DEFER CALL include ${CMAKE_SOURCE_DIR}/fuzz/targets.cmake)
endif()
