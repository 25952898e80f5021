# Installs the build into a scratch prefix and checks what landed there.
add_test(NAME install
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_check.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${POKER_APP_ID})
set_tests_properties(install PROPERTIES TIMEOUT 120 LABELS slow)

add_test(NAME web_icons
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/icons_check.sh $<TARGET_FILE:poker-make-icon> ${CMAKE_SOURCE_DIR})
set_tests_properties(web_icons PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60 LABELS slow)
