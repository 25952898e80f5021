# The shell scripts through shellcheck: no native code, so not under the sanitizers.
add_test(NAME shellcheck COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/shellcheck.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(shellcheck PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS "fast;nosan")
