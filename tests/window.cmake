# The real-window test: the game under its own Xvfb, driven by xdotool.
# Skipped (exit 77) only where Xvfb or xdotool is not installed.
add_test(NAME window_real
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_test.sh $<TARGET_FILE:poker>)
set_tests_properties(window_real PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 180 LABELS "window;slow"
  # Two X servers starting at once can take the same display name.
  RESOURCE_LOCK x_server)
# The same with an X server that has no shared memory (a display on another
# machine): the picture then goes through SDL's own window surface.
add_test(NAME window_real_no_shared_memory
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_test.sh $<TARGET_FILE:poker>)
set_tests_properties(window_real_no_shared_memory PROPERTIES
  ENVIRONMENT "XVFB_OPTIONS=-extension MIT-SHM"
  SKIP_RETURN_CODE 77 TIMEOUT 180 LABELS "window;slow" RESOURCE_LOCK x_server)
# The looks around the picture (F3), each in both ways of showing it.
foreach(variant shared_memory no_shared_memory)
  add_test(NAME window_looks_${variant}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_looks_test.sh
            $<TARGET_FILE:poker> $<TARGET_FILE:poker-headless>)
  set_tests_properties(window_looks_${variant} PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 180 LABELS "window;slow" RESOURCE_LOCK x_server)
endforeach()
set_tests_properties(window_looks_no_shared_memory PROPERTIES
  ENVIRONMENT "XVFB_OPTIONS=-extension MIT-SHM")
# A whole game by mouse alone, the key bar's keys included.
add_test(NAME window_mouse_only
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_mouse_test.sh $<TARGET_FILE:poker>)
set_tests_properties(window_mouse_only PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 180 LABELS "window;slow" RESOURCE_LOCK x_server)
# The sound cues in the window, through SDL's disk audio driver.
add_test(NAME window_sound
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sound_window_test.sh
          $<TARGET_FILE:poker> $<TARGET_FILE:cue_scan> $<TARGET_FILE:poker-headless>)
set_tests_properties(window_sound PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 180 LABELS "window;slow" RESOURCE_LOCK x_server)
# A whole game by a (virtual) game controller alone.
add_test(NAME window_controller_only
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_pad_test.sh $<TARGET_FILE:poker>)
set_tests_properties(window_controller_only PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 180 LABELS "window;slow" RESOURCE_LOCK x_server)
# A whole game by one switch, by ear: speech says each lit key.
add_test(NAME window_one_switch
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_switch_test.sh $<TARGET_FILE:poker>)
set_tests_properties(window_one_switch PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 240 LABELS "window;slow" RESOURCE_LOCK x_server)
