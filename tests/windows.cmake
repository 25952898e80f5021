# The Windows programs under Wine: cross-built into their own folder first (as
# the browser test builds the page), then the golden replays through
# poker-headless.exe and the window of poker.exe. Skipped (exit 77) where
# mingw-w64 or Wine is not installed.
set(_windows_dir ${CMAKE_BINARY_DIR}/windows)
set(_wine_prefix ${CMAKE_BINARY_DIR}/wineprefix)

add_test(NAME windows_build
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_build.sh ${_windows_dir})
set_tests_properties(windows_build PROPERTIES
  FIXTURES_SETUP windows_programs
  SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS "wine;slow;nosan")

add_test(NAME windows_replays
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_replays.sh
          ${_windows_dir}/poker-headless.exe ${CMAKE_CURRENT_SOURCE_DIR}/replay ${_wine_prefix})
set_tests_properties(windows_replays PROPERTIES
  FIXTURES_REQUIRED windows_programs
  # One Wine prefix, one Wine server at a time.
  RESOURCE_LOCK wine_prefix
  SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS "wine;slow;nosan")

add_test(NAME windows_window
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_window.sh ${_windows_dir} ${_wine_prefix})
set_tests_properties(windows_window PROPERTIES
  FIXTURES_REQUIRED windows_programs
  RESOURCE_LOCK "wine_prefix;x_server"
  SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS "wine;window;slow;nosan")

add_test(NAME windows_package
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_package.sh ${_windows_dir} ${_wine_prefix})
set_tests_properties(windows_package PROPERTIES
  FIXTURES_REQUIRED windows_programs
  RESOURCE_LOCK "wine_prefix;x_server"
  SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS "wine;window;slow;nosan")

add_test(NAME windows_sound
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_sound.sh ${_windows_dir} ${_wine_prefix})
set_tests_properties(windows_sound PROPERTIES
  FIXTURES_REQUIRED windows_programs
  RESOURCE_LOCK "wine_prefix;x_server"
  SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS "wine;window;slow;nosan")

add_test(NAME windows_saves
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_saves.sh
          ${_windows_dir}/poker-headless.exe ${_wine_prefix})
set_tests_properties(windows_saves PROPERTIES
  FIXTURES_REQUIRED windows_programs
  RESOURCE_LOCK wine_prefix
  SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS "wine;slow;nosan")

# A whole game by one switch (Space alone) in the Windows window.
add_test(NAME windows_one_switch
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_switch.sh ${_windows_dir} ${_wine_prefix})
set_tests_properties(windows_one_switch PROPERTIES
  FIXTURES_REQUIRED windows_programs
  RESOURCE_LOCK "wine_prefix;x_server"
  SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS "wine;window;slow;nosan")
