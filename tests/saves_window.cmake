# The window while another copy stopped inside its save holds the folder.
add_test(NAME saves_window_stopped_holder
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/saves_window_test.sh $<TARGET_FILE:poker>)
set_tests_properties(saves_window_stopped_holder PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS "window;slow" RESOURCE_LOCK x_server)
