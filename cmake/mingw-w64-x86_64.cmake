# Cross build for 64-bit Windows with the mingw-w64 toolchain:
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Debian: apt-get install g++-mingw-w64-x86-64
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GLYPHDESK_MINGW_PREFIX x86_64-w64-mingw32 CACHE STRING "Target triple of the mingw-w64 tools")
# The compilers of the posix thread model: the win32 model's libstdc++ has no
# std::mutex, which GoogleTest needs. The threading runtime is linked in
# statically with everything else.
set(CMAKE_C_COMPILER ${GLYPHDESK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLYPHDESK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${GLYPHDESK_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GLYPHDESK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program is linked statically, so that it runs on a Windows (or under
# Wine) that has no mingw runtime DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Lets ctest and try_run start Windows programs on the build machine.
find_program(GLYPHDESK_WINE wine)
if(GLYPHDESK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GLYPHDESK_WINE})
endif()
