# The Windows programs: poker.exe (the Win32 window) beside poker-headless.exe.
target_compile_definitions(poker_platform PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)

file(GLOB WIN32_SOURCES CONFIGURE_DEPENDS src/backends/win32/*.cpp)
if(WIN32_SOURCES)
  add_executable(poker WIN32 ${WIN32_SOURCES})
  target_link_libraries(poker PRIVATE poker_game poker_app)
  target_link_libraries(poker PRIVATE user32 gdi32 winmm ole32 oleaut32 uuid shell32 sapi)
endif()
