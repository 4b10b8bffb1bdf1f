# Cross build for 32-bit Windows with Debian's mingw-w64 (posix thread model, so std::thread
# works). The executables are linked statically: nothing but system DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(VATRO_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${VATRO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VATRO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VATRO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VATRO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Cross-built tests run under Wine, with a prefix kept in the build tree.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/wine-run.sh)
