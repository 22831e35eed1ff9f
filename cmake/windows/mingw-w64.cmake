# Cross-builds the game for 64-bit Windows with Debian's mingw-w64 (posix threads, for std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORMEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORMEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORMEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ORMEL_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${ORMEL_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ORMEL_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the cross tree only; programs (python3, makensis) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ORMEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One executable a player can copy anywhere: the C++ runtime and winpthread linked in, so that
# it needs only the DLLs every Windows has (KERNEL32, USER32, GDI32, msvcrt, and OLEACC, OLE32 and
# OLEAUT32 for screen readers).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")


# GCC 12's -Wrestrict sees an overlap in libstdc++'s own std::string code at -O2 and above that
# cannot happen (GCC bug 105651, fixed in GCC 13): with warnings as errors it would stop the
# build in code that is not ours. Seen with Debian's g++-mingw-w64 12.2 on game/board_words.cpp.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
