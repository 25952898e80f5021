# The web build (Emscripten): the game with the browser backend, and the page
# around it, gathered into one folder of static files that any web server can host.

set(POKER_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web build puts the page")
set(_web_backend_dir ${CMAKE_SOURCE_DIR}/src/backends/web)
set(_web_library ${_web_backend_dir}/web_library.js)
set(_web_files_library ${_web_backend_dir}/web_files.js)
set(_web_storage_library ${_web_backend_dir}/web_storage.js)

# The browser's files: the POSIX calls on the page's own file system, no lock on a disk.
target_sources(poker_platform PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/textfile_posix.cpp
                                      ${CMAKE_SOURCE_DIR}/src/platform/textfile_web.cpp)
target_sources(poker_app PRIVATE ${CMAKE_SOURCE_DIR}/src/app/program_flags_posix.cpp)

file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${_web_backend_dir}/*.cpp)
add_executable(poker-web ${WEB_BACKEND_SOURCES})
# The shell's rules (shell_c.h), whole: the page calls them, and CMake 3.25
# has no whole archive for Emscripten's linker. poker_app: the window keys'
# one table.
target_sources(poker-web PRIVATE ${CMAKE_SOURCE_DIR}/src/shell/shell_c.cpp)
target_link_libraries(poker-web PRIVATE poker_trainer poker_game poker_shell poker_app poker_sound)
set_target_properties(poker-web PROPERTIES
  OUTPUT_NAME poker
  SUFFIX .js
  # The loader and the code go inside the page (below).
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web-code
  LINK_DEPENDS "${_web_library};${_web_files_library};${_web_storage_library}")

# The waits that suspend the program: the key read, the timed sleep, the wait
# for a display frame, a file open's wait for the saved games and its reading
# them anew, and a save's wait for the lock on them. Only functions that can
# reach one of these are instrumented.
set(_web_async_imports web_wait_key,web_sleep,web_wait_frame,web_wait_files,web_refresh_files,web_lock_files)
target_link_options(poker-web PRIVATE
  "SHELL:--js-library ${_web_library}"
  # Its own small file system in place of Emscripten's (web_files.js).
  "SHELL:--js-library ${_web_files_library}"
  # Its copy to the browser's storage (web_storage.js).
  "SHELL:--js-library ${_web_storage_library}"
  -sFILESYSTEM=0
  -sENVIRONMENT=web
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=[${_web_async_imports}]"
  # No indirect call leads to a wait: the platform calls the backend's waits
  # directly in this build (backend.h).
  -sASYNCIFY_IGNORE_INDIRECT=1
  # Room for every frame between main and the deepest wait, several times over.
  -sASYNCIFY_STACK_SIZE=16384
  # The browser compiles each function at its first call, on the page's
  # thread, and the time grows faster than the size: inlining every function
  # with one caller made a 15 KB main that cost the title over a millisecond.
  "-sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=400"
  -sMALLOC=emmalloc
  -sINITIAL_MEMORY=8388608
  -sTOTAL_STACK=1048576
  -sALLOW_MEMORY_GROWTH=0
  # The shell's rules the page asks (shell_c.h): the key bar's keys for each
  # screen, the controller's and the one switch's presses over them, and the
  # layout the page's test runs the shell's table through.
  "-sEXPORTED_FUNCTIONS=[_main,_shell_lay_out,_shell_picture,_shell_bar,_shell_note,_shell_key,_shell_key_label,_shell_key_code,_shell_key_at,_shell_lay_out_for,_shell_screen_now,_shell_set_key_box,_shell_pad,_shell_pad_note,_shell_focus,_shell_typed,_shell_switch_pace,_shell_switch_lit,_shell_switch_press]"
  # Names the functions for the split below (poker.js.symbols); the code stays the same.
  --emit-symbol-map)

# The converter runs under node at build time. Node has fetch() now, which this
# Emscripten's loader then tries on a file path: load the wasm synchronously.
target_link_options(poker-fontconv PRIVATE -sWASM_ASYNC_COMPILATION=0)

# The page: index.html with its style sheet, every script (the loader poker.js
# last) and the game's code inside it; beside it the manifest and the icons.
set(_web_code_dir ${CMAKE_BINARY_DIR}/web-code)
set(_web_page_files manifest.webmanifest icons/icon-32.png icons/icon-192.png icons/icon-512.png)
set(_web_page_outputs)
foreach(f ${_web_page_files})
  add_custom_command(
    OUTPUT ${POKER_SITE_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${POKER_SITE_DIR}/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${f}
    VERBATIM)
  list(APPEND _web_page_outputs ${POKER_SITE_DIR}/${f})
endforeach()
add_custom_target(poker-web-page ALL DEPENDS ${_web_page_outputs})
add_dependencies(poker-web poker-web-page)

# Emscripten itself runs on Python, so the build has one.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The code in two: what the title can call goes inside the page, and the rest
# beside it, fetched once the title is up (loader.js). The title's part is
# worked out from the linked code at each build: all that main reaches except
# through play_games, the function that holds the games after the title
# (src/main.cpp). Without that function the whole code stays in the page.
find_program(WASM_SPLIT wasm-split REQUIRED)
add_custom_command(
  OUTPUT ${_web_code_dir}/poker.title.wasm ${_web_code_dir}/poker.rest.wasm
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/web_split.py
          ${_web_code_dir}/poker.wasm ${_web_code_dir}/poker.js.symbols
          play_games ${WASM_SPLIT}
          ${_web_code_dir}/poker.title.wasm ${_web_code_dir}/poker.rest.wasm
  DEPENDS poker-web ${CMAKE_SOURCE_DIR}/cmake/web_split.py ${CMAKE_SOURCE_DIR}/cmake/wasm_calls.py
  COMMENT "Splitting the game's code: the title's part and the rest"
  VERBATIM)
# The title's picture, drawn at build time by the game's own code (run under node,
# as the font converter is): the page shows it before the game's code is compiled.
add_executable(poker-title-picture ${CMAKE_SOURCE_DIR}/tools/title_picture.cpp)
target_link_libraries(poker-title-picture PRIVATE poker_game)
target_link_options(poker-title-picture PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0)
add_custom_command(
  OUTPUT ${_web_code_dir}/title_picture.js
  COMMAND poker-title-picture ${_web_code_dir}/title_picture.js
  DEPENDS poker-title-picture
  COMMENT "Drawing the title's picture for the page"
  VERBATIM)
# Every script and style sheet of web/ that the template names goes inside it.
file(GLOB _web_page_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.js ${CMAKE_SOURCE_DIR}/web/*.css)
add_custom_command(
  OUTPUT ${POKER_SITE_DIR}/index.html
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/web_inline.py
          --rest ${_web_code_dir}/poker.rest.wasm
          ${CMAKE_SOURCE_DIR}/web/index.html ${POKER_SITE_DIR}/index.html
          ${_web_code_dir}/poker.title.wasm ${CMAKE_SOURCE_DIR}/web ${_web_code_dir}
  DEPENDS poker-web ${_web_code_dir}/poker.title.wasm ${_web_code_dir}/poker.rest.wasm
          ${_web_code_dir}/title_picture.js
          ${CMAKE_SOURCE_DIR}/web/index.html ${_web_page_sources}
          ${CMAKE_SOURCE_DIR}/cmake/web_inline.py
  COMMENT "Putting the style sheet, the scripts and the game inside the page"
  VERBATIM)
add_custom_target(poker-web-site ALL DEPENDS ${POKER_SITE_DIR}/index.html)

# The service worker, stamped with the bytes of the whole site once the game
# is linked: a new build is a new service worker, which the browser picks up.
add_custom_command(
  OUTPUT ${POKER_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${POKER_SITE_DIR} -DSW_IN=${CMAKE_SOURCE_DIR}/web/sw.js
          -DSW_OUT=${POKER_SITE_DIR}/sw.js -P ${CMAKE_SOURCE_DIR}/cmake/web_stamp.cmake
  DEPENDS poker-web-site ${POKER_SITE_DIR}/index.html ${_web_page_outputs} ${CMAKE_SOURCE_DIR}/web/sw.js
          ${CMAKE_SOURCE_DIR}/cmake/web_stamp.cmake
  COMMENT "Stamping the service worker"
  VERBATIM)
add_custom_target(poker-web-sw ALL DEPENDS ${POKER_SITE_DIR}/sw.js)
