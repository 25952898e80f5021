# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, for std::thread and std::mutex). The runtime is linked in statically,
# so the programs need no DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(POKER_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${POKER_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${POKER_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${POKER_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${POKER_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# zlib as a static library, not the import library of a DLL we would have to ship.
set(ZLIB_LIBRARY /usr/${POKER_MINGW}/lib/libz.a CACHE FILEPATH "static zlib for mingw")
set(ZLIB_INCLUDE_DIR /usr/${POKER_MINGW}/include CACHE PATH "zlib headers for mingw")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
