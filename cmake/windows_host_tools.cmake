# Build-time tools of the Windows cross build, compiled for the build machine
# with its own C++ compiler (the cross compiler's programs would need Wine).
find_program(POKER_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(POKER_HOST_FONTCONV ${CMAKE_BINARY_DIR}/host/poker-fontconv)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host)
add_custom_command(
  OUTPUT ${POKER_HOST_FONTCONV}
  COMMAND ${POKER_HOST_CXX} -std=c++17 -O2 -Wall -Wextra -Werror
          ${CMAKE_SOURCE_DIR}/tools/fontconv.cpp -o ${POKER_HOST_FONTCONV}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/fontconv.cpp
  COMMENT "Building the font converter for the build machine"
  VERBATIM)

# The programs' icon: the page's icons (the game's ace of spades) in one .ico.
set(POKER_HOST_PNG_TO_ICO ${CMAKE_BINARY_DIR}/host/png_to_ico)
add_custom_command(
  OUTPUT ${POKER_HOST_PNG_TO_ICO}
  COMMAND ${POKER_HOST_CXX} -std=c++17 -O2 -Wall -Wextra -Werror
          ${CMAKE_SOURCE_DIR}/tools/png_to_ico.cpp -o ${POKER_HOST_PNG_TO_ICO}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/png_to_ico.cpp
  COMMENT "Building the icon packer for the build machine"
  VERBATIM)
set(POKER_ICO ${CMAKE_BINARY_DIR}/generated/poker.ico)
add_custom_command(
  OUTPUT ${POKER_ICO}
  COMMAND ${POKER_HOST_PNG_TO_ICO} ${POKER_ICO}
          ${CMAKE_SOURCE_DIR}/web/icons/icon-32.png ${CMAKE_SOURCE_DIR}/web/icons/icon-192.png
  DEPENDS ${POKER_HOST_PNG_TO_ICO} ${CMAKE_SOURCE_DIR}/web/icons/icon-32.png
          ${CMAKE_SOURCE_DIR}/web/icons/icon-192.png
  COMMENT "Packing the icon"
  VERBATIM)
