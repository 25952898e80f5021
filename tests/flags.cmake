# The command line of both programs and where --saves puts the games.
add_test(NAME command_line
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/flags_test.sh
          $<TARGET_FILE:poker-headless> $<TARGET_FILE:poker> ${PROJECT_VERSION})
set_tests_properties(command_line PROPERTIES TIMEOUT 120 LABELS slow)
