# The Debian package: `cpack -G DEB` in the build folder packs what the
# install rules lay out, under /usr, with stripped programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME poker)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Poker crew")
set(CPACK_PACKAGE_CONTACT "The Poker crew <poker@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "five-card draw poker against the computer")
# CPack puts the summary first and indents each line; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A re-creation of an old DOS game of five-card draw poker, heads-up against
the computer, on a 640x480, 16-colour screen. Bet in tens, hold cards with
the keys 1 to 5 and draw; the dealer keeps cards by its fixed rule and the
higher hand takes the bet. Above the royal flush stands the game's own top
hand, the Oklahoma; an option makes every deuce wild. Games can be saved
into ten named slots. It plays with the keyboard, a mouse, a touch screen or
a game controller, can say every screen aloud, and shows the old picture
sharp, smooth or with scan lines.

The package also holds poker-headless, which plays the game from a key
script with no window, for tests and automation.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# poker --speak talks to the speech service; the game plays without it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "speech-dispatcher")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders made by the install rules get 0755 whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
