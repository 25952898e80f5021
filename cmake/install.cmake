# Install rules: the two programs, a desktop entry, AppStream metainfo, icons
# drawn at build time by the game's own card-face code, the manual pages and
# the documents; laid out as a Debian package wants them (cmake/package.cmake).
include(GNUInstallDirs)

# Debian keeps games in /usr/games (and /usr/local/games); both are on its
# default PATH. For a home install, -DPOKER_INSTALL_GAMESDIR=bin.
set(POKER_INSTALL_GAMESDIR games CACHE STRING "Where the programs go, under the prefix")
# The AppStream id, and the name of the desktop entry. A publisher replaces it
# with a reverse domain they control.
set(POKER_APP_ID org.example.Poker CACHE STRING "AppStream component id (reverse DNS)")
# Software centres fetch screenshots from the web; with a base URL here the
# metainfo lists docs/showdown.png and docs/main_menu.png under it.
set(POKER_SCREENSHOT_URL "" CACHE STRING "Web folder holding the screenshots (empty: none listed)")

set(_gen ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${_gen})

add_executable(poker-make-icon tools/make_icon.cpp)
target_link_libraries(poker-make-icon PRIVATE poker_headless)

# The usual hicolor sizes; 128 also stands at generated/poker.png.
set(POKER_ICON_SIZES 16 22 24 32 48 64 128 256)
set(POKER_ICON ${_gen}/poker.png)
set(_icons)
foreach(size ${POKER_ICON_SIZES})
  set(out ${_gen}/icons/${size}x${size}/apps/poker.png)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_gen}/icons/${size}x${size}/apps
    COMMAND poker-make-icon ${out} ${size}
    DEPENDS poker-make-icon
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND _icons ${out})
endforeach()
add_custom_command(
  OUTPUT ${POKER_ICON}
  COMMAND ${CMAKE_COMMAND} -E copy ${_gen}/icons/128x128/apps/poker.png ${POKER_ICON}
  DEPENDS ${_gen}/icons/128x128/apps/poker.png
  VERBATIM)

# Manual pages and the changelog go compressed, as Debian wants them;
# -n leaves the name and time out, so a rebuild gives the same bytes.
set(_gzipped)
foreach(pair "docs/poker.6|poker.6.gz" "docs/poker-headless.6|poker-headless.6.gz"
             "data/debian/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 src)
  list(GET pair 1 out)
  add_custom_command(
    OUTPUT ${_gen}/${out}
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/${src} ${_gen}/${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/${src}
    VERBATIM)
  list(APPEND _gzipped ${_gen}/${out})
endforeach()
add_custom_target(poker-icon ALL DEPENDS ${POKER_ICON} ${_icons} ${_gzipped})

# The metainfo, with the screenshots when there is somewhere to show them from.
set(POKER_SCREENSHOTS "")
if(POKER_SCREENSHOT_URL)
  string(REGEX REPLACE "/+$" "" _url "${POKER_SCREENSHOT_URL}")
  set(POKER_SCREENSHOTS "  <screenshots>
    <screenshot type=\"default\">
      <caption>The showdown: both hands named and the bet settled</caption>
      <image>${_url}/showdown.png</image>
    </screenshot>
    <screenshot>
      <caption>The main menu</caption>
      <image>${_url}/main_menu.png</image>
    </screenshot>
  </screenshots>
")
endif()
configure_file(data/poker.metainfo.xml.in ${_gen}/${POKER_APP_ID}.metainfo.xml @ONLY)

install(TARGETS poker-headless RUNTIME DESTINATION ${POKER_INSTALL_GAMESDIR})
install(TARGETS poker RUNTIME DESTINATION ${POKER_INSTALL_GAMESDIR})
install(FILES data/poker.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${POKER_APP_ID}.desktop)
install(FILES ${_gen}/${POKER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${POKER_ICON_SIZES})
  install(FILES ${_gen}/icons/${size}x${size}/apps/poker.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${_gen}/poker.6.gz ${_gen}/poker-headless.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md FIDELITY.md NOTICE data/debian/copyright ${_gen}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(cmake/package.cmake)
