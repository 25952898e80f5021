# Fonts: converts Debian's console font and Hershey fonts into C++ tables at build
# time. Also run as a script (cmake -P) to decompress the gzipped console font.

if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: gunzip FONT_IN into FONT_OUT, portably across generators.
  execute_process(COMMAND gzip -dc "${FONT_IN}" OUTPUT_FILE "${FONT_OUT}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(REMOVE "${FONT_OUT}")
    message(FATAL_ERROR "cannot decompress ${FONT_IN}")
  endif()
  return()
endif()

set(POKER_CONSOLE_FONT /usr/share/consolefonts/Uni2-VGA8.psf.gz CACHE FILEPATH
  "8x8 PSF console font for the bitmap font (package console-setup-linux)")
set(POKER_SANS_FONT /usr/share/hershey-fonts/futural.jhf CACHE FILEPATH
  "Hershey face for the sans-serif font (package hershey-fonts-data)")
set(POKER_EUROPEAN_FONT /usr/share/hershey-fonts/rowmant.jhf CACHE FILEPATH
  "Hershey face for the European font (package hershey-fonts-data)")
foreach(f POKER_CONSOLE_FONT POKER_SANS_FONT POKER_EUROPEAN_FONT)
  if(NOT EXISTS "${${f}}")
    message(FATAL_ERROR "${f}: ${${f}} not found; install console-setup-linux and hershey-fonts-data")
  endif()
endforeach()

set(_font_dir ${CMAKE_BINARY_DIR}/generated/fonts)
file(MAKE_DIRECTORY ${_font_dir})

# The converter runs on the build machine. When cross-compiling (the web build),
# CMake runs it through CMAKE_CROSSCOMPILING_EMULATOR (node for Emscripten), and
# NODERAWFS gives it the host's files.
# The Windows build has no emulator worth starting for this: it compiles the
# converter with the host's compiler instead (cmake/windows_host_tools.cmake).
if(CMAKE_CROSSCOMPILING AND NOT EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_host_tools.cmake)
  set(_fontconv ${POKER_HOST_FONTCONV})
else()
  add_executable(poker-fontconv tools/fontconv.cpp)
  if(EMSCRIPTEN)
    target_link_options(poker-fontconv PRIVATE -sNODERAWFS=1)
  endif()
  set(_fontconv poker-fontconv)
endif()

add_custom_command(
  OUTPUT ${_font_dir}/console.psf
  COMMAND ${CMAKE_COMMAND} -DFONT_IN=${POKER_CONSOLE_FONT} -DFONT_OUT=${_font_dir}/console.psf
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${POKER_CONSOLE_FONT} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Decompressing the console font"
  VERBATIM)

add_custom_command(
  OUTPUT ${_font_dir}/font_data.cpp ${_font_dir}/font_data.h
  COMMAND ${_fontconv} ${_font_dir}/console.psf ${POKER_SANS_FONT} ${POKER_EUROPEAN_FONT} ${_font_dir}
  DEPENDS ${_fontconv} ${_font_dir}/console.psf ${POKER_SANS_FONT} ${POKER_EUROPEAN_FONT}
  COMMENT "Converting the fonts"
  VERBATIM)

set(POKER_FONT_SOURCES ${_font_dir}/font_data.cpp ${_font_dir}/font_data.h)
set(POKER_FONT_INCLUDE_DIRS ${_font_dir})
