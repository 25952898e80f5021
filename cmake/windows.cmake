# The Windows programs: poker.exe (the Win32 window) beside poker-headless.exe,
# both with the game's icon and version in their resources.
target_compile_definitions(poker_platform PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
# The files' and the folders' system calls on Windows.
target_sources(poker_platform PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/textfile_win32.cpp)
target_sources(poker_app PRIVATE ${CMAKE_SOURCE_DIR}/src/app/program_flags_win32.cpp)

enable_language(RC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows.rc.in ${CMAKE_BINARY_DIR}/generated/poker.rc @ONLY)
set(_rc ${CMAKE_BINARY_DIR}/generated/poker.rc)
set_source_files_properties(${_rc} PROPERTIES OBJECT_DEPENDS
  "${POKER_ICO};${CMAKE_CURRENT_LIST_DIR}/windows.manifest")
target_sources(poker-headless PRIVATE ${_rc})

file(GLOB WIN32_SOURCES CONFIGURE_DEPENDS src/backends/win32/*.cpp)
if(WIN32_SOURCES)
  add_executable(poker WIN32 ${WIN32_SOURCES} ${_rc})
  target_link_libraries(poker PRIVATE poker_trainer poker_game poker_app poker_shell poker_sound)
  target_link_libraries(poker PRIVATE user32 gdi32 winmm ole32 oleaut32 uuid shell32 sapi xinput9_1_0)
endif()

# The same sources give the same bytes: no link time in the programs, and a
# release build without symbols (a strip afterwards would stamp the time in).
foreach(_program poker poker-headless)
  if(TARGET ${_program})
    target_link_options(${_program} PRIVATE -Wl,--no-insert-timestamp $<$<CONFIG:Release>:-s>)
  endif()
endforeach()
