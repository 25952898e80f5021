# The layout check over the tree's C++ files; skipped (exit 77) without clang-format.
# nosan: it runs no code of ours, so the sanitizer build need not repeat it.
add_test(NAME format
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/format_check.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(format PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS "fast;nosan")
