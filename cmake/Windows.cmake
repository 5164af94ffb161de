# Settings of the Windows build: cross-built with mingw-w64 (see
# mingw-w64-x86_64.cmake) and tested under wine. `make windows` configures it.

# Wide (W) Windows calls everywhere, for Windows 10 and later.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
# mingw's GCC 12 warns falsely (-Wrestrict) inside std::string's inlined copies
# (GCC bug 105651); nothing of ours is concerned.
add_compile_options(-Wno-restrict)

# Third-party libraries that Debian has no mingw build of (expat) are built
# from Debian's sources by scripts/windows-deps.sh into this folder; zlib
# comes from libz-mingw-w64-dev. Both are linked statically, like the run time.
set(ICD_WINDOWS_DEPS ${CMAKE_BINARY_DIR}/deps/prefix CACHE PATH
    "Prefix of the third-party libraries built for Windows")
list(APPEND CMAKE_FIND_ROOT_PATH ${ICD_WINDOWS_DEPS})
set(ZLIB_USE_STATIC_LIBS ON)

# The test programs run under wine, in a wine prefix of this build's own.
find_program(ICD_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(ICD_WINE NAMES wine64 wine)
find_program(ICD_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(ICD_WINESERVER NAMES wineserver)
if(ICD_WINE AND ICD_WINESERVER)
  set(ICD_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(ICD_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run.sh)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${ICD_WINE_RUN} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                  WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ICD_WINE_RUN})
  # Tests written as shell scripts run the command line through this.
  set(ICD_COMMAND_LINE ${CMAKE_BINARY_DIR}/wine/icdconvert)
  file(GENERATE OUTPUT ${ICD_COMMAND_LINE}
       CONTENT "#!/bin/sh\nexec '${ICD_WINE_RUN}' '$<TARGET_FILE:icdconvert>' \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
else()
  message(WARNING "wine not found: the Windows programs build, but their tests cannot run here")
endif()

# GoogleTest built with this toolchain from Debian's sources (package
# googletest), as there is no mingw build of it to link.
if(ICD_BUILD_TESTS)
  set(ICD_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for Windows")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # It names its libraries GTest::gtest, GTest::gmock, GTest::gtest_main ...
  add_subdirectory(${ICD_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
