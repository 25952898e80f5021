# Install rules: the two programs, a desktop entry, an icon drawn at build time
# by the game's own card-face code, the man page and the documents.
include(GNUInstallDirs)

add_executable(poker-make-icon tools/make_icon.cpp)
target_link_libraries(poker-make-icon PRIVATE poker_headless)

set(POKER_ICON ${CMAKE_BINARY_DIR}/generated/poker.png)
add_custom_command(
  OUTPUT ${POKER_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND poker-make-icon ${POKER_ICON}
  DEPENDS poker-make-icon
  COMMENT "Drawing the icon"
  VERBATIM)
add_custom_target(poker-icon ALL DEPENDS ${POKER_ICON})

install(TARGETS poker-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET poker)
  install(TARGETS poker RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES data/poker.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${POKER_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
install(FILES docs/poker.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md FIDELITY.md NOTICE LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
