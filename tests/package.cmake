# The Debian package, its validators, and the installed game.
# nosan: it packs the normal build; the sanitizer build need not repeat it.
add_test(NAME debian_package
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh
          ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${POKER_APP_ID})
set_tests_properties(debian_package PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS "package;nosan;slow")
