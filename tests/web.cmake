# The browser test: builds the web version (its own Emscripten build folder)
# and plays it in headless Chromium. Skipped when the tools are not installed.
add_test(NAME web_browser
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/web/run.sh ${CMAKE_BINARY_DIR}/web)
# nosan: nothing native runs in it, so the sanitizer build need not repeat it.
set_tests_properties(web_browser PROPERTIES
  SKIP_RETURN_CODE 77
  TIMEOUT 900
  LABELS "web;nosan;slow")

# The split of the web build's code: its call graph read from a small module
# written by hand (binaryen assembles it). Skipped without binaryen; the
# browser test runs it on the built game as well.
add_test(NAME web_split
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/split_test.py)
set_tests_properties(web_split PROPERTIES
  SKIP_RETURN_CODE 77
  LABELS "web;nosan;fast")
