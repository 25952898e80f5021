# Spoken play in the real window: poker --speak against a speech-dispatcher the
# test starts, and without one. Skipped (exit 77) only without Xvfb or xdotool.
add_test(NAME window_speech
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/speech_window_test.sh $<TARGET_FILE:poker>)
set_tests_properties(window_speech PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 180 LABELS "window;slow"
  # Two X servers starting at once can take the same display name.
  RESOURCE_LOCK x_server)

# The speech service killed, closing its socket, stopped or silent, against a
# stand-in service the test starts.
add_test(NAME window_speech_service
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/speech_service_test.sh $<TARGET_FILE:poker>)
set_tests_properties(window_speech_service PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 180 LABELS "window;slow" RESOURCE_LOCK x_server)
