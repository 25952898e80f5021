# The fuzz target for the save-file readers: built with clang's libFuzzer
# (address and undefined-behaviour sanitizers on) when such a compiler is
# found, and run for a bounded time as a test in a fresh temporary directory.
if(POKER_SANITIZE)
  # The fuzzer carries its own sanitizers; one run in the plain build is enough.
  return()
endif()

set(POKER_FUZZ_SECONDS 60 CACHE STRING "How long the save-reader fuzz test runs")

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(_fuzz_cxx ${CMAKE_CXX_COMPILER})
else()
  find_program(_fuzz_cxx NAMES clang++ clang++-16 clang++-15 clang++-14)
endif()
if(NOT _fuzz_cxx)
  message(STATUS "fuzz: no clang++, save-reader fuzz target not built")
  return()
endif()

set(_fuzz_flags -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
set(_fuzz_probe ${CMAKE_CURRENT_BINARY_DIR}/fuzz_probe.cpp)
file(WRITE ${_fuzz_probe}
  "#include <cstddef>\n#include <cstdint>\n"
  "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
execute_process(
  COMMAND ${_fuzz_cxx} ${_fuzz_flags} ${_fuzz_probe} -o ${CMAKE_CURRENT_BINARY_DIR}/fuzz_probe
  RESULT_VARIABLE _fuzz_probe_result OUTPUT_QUIET ERROR_QUIET)
if(NOT _fuzz_probe_result EQUAL 0)
  message(STATUS "fuzz: ${_fuzz_cxx} cannot link -fsanitize=fuzzer, save-reader fuzz target not built")
  return()
endif()

# The platform layer the game links, built again by the fuzzing compiler so
# that its sanitizer runtime matches: one object per source, one static library.
set(_fuzz_platform_dir ${CMAKE_CURRENT_BINARY_DIR}/fuzz_platform)
file(MAKE_DIRECTORY ${_fuzz_platform_dir})
file(GLOB _fuzz_platform_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.h)
set(_fuzz_platform_objects)
foreach(src ${PLATFORM_SOURCES} ${POKER_FONT_SOURCES})
  if(NOT src MATCHES "\\.cpp$")
    continue()
  endif()
  get_filename_component(name ${src} NAME_WE)
  set(obj ${_fuzz_platform_dir}/${name}.o)
  add_custom_command(
    OUTPUT ${obj}
    COMMAND ${_fuzz_cxx} -std=c++17 -g -O1 -fsanitize=fuzzer-no-link,address,undefined
            -fno-sanitize-recover=all -fno-omit-frame-pointer -Wall -Wextra
            -I${CMAKE_SOURCE_DIR}/src -I${POKER_FONT_INCLUDE_DIRS} -c ${src} -o ${obj}
    DEPENDS ${src} ${_fuzz_platform_headers} ${POKER_FONT_SOURCES}
    VERBATIM)
  list(APPEND _fuzz_platform_objects ${obj})
endforeach()
set(_fuzz_platform_lib ${_fuzz_platform_dir}/libpoker_platform.a)
add_custom_command(
  OUTPUT ${_fuzz_platform_lib}
  COMMAND ${CMAKE_COMMAND} -E remove -f ${_fuzz_platform_lib}
  COMMAND ${CMAKE_AR} qc ${_fuzz_platform_lib} ${_fuzz_platform_objects}
  COMMAND ${CMAKE_RANLIB} ${_fuzz_platform_lib}
  DEPENDS ${_fuzz_platform_objects}
  COMMENT "Building the platform library for fuzzing with ${_fuzz_cxx}"
  VERBATIM)

set(_fuzz_sources
  ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_save_readers.cpp
  ${CMAKE_SOURCE_DIR}/src/saves/save_files.cpp)
set(_fuzz_bin ${CMAKE_CURRENT_BINARY_DIR}/fuzz_save_readers)
add_custom_command(
  OUTPUT ${_fuzz_bin}
  COMMAND ${_fuzz_cxx} ${_fuzz_flags} -Wall -Wextra -I${CMAKE_SOURCE_DIR}/src ${_fuzz_sources}
          ${_fuzz_platform_lib} -o ${_fuzz_bin}
  DEPENDS ${_fuzz_sources} ${_fuzz_platform_lib} ${CMAKE_SOURCE_DIR}/src/saves/save_files.h
          ${CMAKE_SOURCE_DIR}/src/saves/saves.h ${_fuzz_platform_headers}
  COMMENT "Building the save-reader fuzz target with ${_fuzz_cxx}"
  VERBATIM)
add_custom_target(fuzz_save_readers ALL DEPENDS ${_fuzz_bin})
# The font tables are generated for the platform library first.
add_dependencies(fuzz_save_readers poker_platform)

# A fresh directory each run: the target writes its files into the current
# directory, the corpus grows there, and the seeds stay as they are.
add_test(NAME fuzz_save_readers
  COMMAND sh -c "d=$(mktemp -d) && mkdir \"$d/corpus\" && cd \"$d\" && \"$0\" -max_total_time=$1 -max_len=1024 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=\"$d/\" corpus \"$2\"; s=$?; if [ $s -eq 0 ]; then rm -rf \"$d\"; else echo \"fuzz: kept $d\"; fi; exit $s"
          ${_fuzz_bin} ${POKER_FUZZ_SECONDS} ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds)
set_tests_properties(fuzz_save_readers PROPERTIES LABELS "fuzz;nosan;slow" TIMEOUT 600)
