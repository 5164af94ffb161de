# Cross-build for 64-bit Windows on Linux with Debian's mingw-w64 toolchain,
# the POSIX-threads variant (g++-mingw-w64-x86-64-posix), which gives the C++
# standard library its threads and mutexes.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ICD_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ICD_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ICD_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ICD_MINGW_TRIPLE}-windres)

# Libraries and headers come from the mingw tree only (libz-mingw-w64-dev
# puts zlib there), and from folders a Windows build adds to this list (the
# expat it builds); programs run on the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ICD_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program carries its C and C++ run time, so it runs from any folder
# (an install, the portable zip, wine) without DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
