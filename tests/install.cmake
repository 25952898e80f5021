# Installs the build into a scratch prefix and checks what landed there.
if(TARGET poker-icon)
  add_test(NAME install
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_check.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
  set_tests_properties(install PROPERTIES TIMEOUT 120 LABELS slow)
endif()
