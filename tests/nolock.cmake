# The flock() of a file system that cannot lock, for the copies of the game
# that test_save_race starts (tests/flock_shim.c, loaded with LD_PRELOAD).
add_library(poker_flock_shim SHARED ${CMAKE_CURRENT_SOURCE_DIR}/flock_shim.c)
add_dependencies(test_save_race poker_flock_shim)
target_compile_definitions(test_save_race PRIVATE
  POKER_FLOCK_SHIM="$<TARGET_FILE:poker_flock_shim>")
