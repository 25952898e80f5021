# A whole game's words through the headless runner, checked as a blind player hears them.
add_test(NAME speech_whole_game
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/speech_game_test.sh
          $<TARGET_FILE:poker-headless> ${CMAKE_CURRENT_LIST_DIR}/speech/whole_game.keys)
set_tests_properties(speech_whole_game PROPERTIES TIMEOUT 60 LABELS fast)
