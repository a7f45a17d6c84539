# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix: the
# POSIX thread model, which std::thread needs). The libraries built for Windows by
# scripts/windows-deps.sh live in RIVULON_WIN_DEPS (default: build-win/deps/prefix) and are found
# there before the compiler's own folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RIVULON_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RIVULON_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RIVULON_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${RIVULON_MINGW}-windres)
set(CMAKE_AR ${RIVULON_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${RIVULON_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT RIVULON_WIN_DEPS)
  set(RIVULON_WIN_DEPS "$ENV{RIVULON_WIN_DEPS}")
endif()
if(NOT RIVULON_WIN_DEPS)
  get_filename_component(RIVULON_WIN_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-win/deps/prefix"
                         ABSOLUTE)
endif()
set(RIVULON_WIN_DEPS "${RIVULON_WIN_DEPS}" CACHE PATH "Libraries built for Windows")
# Try-compiles see the same variable.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RIVULON_WIN_DEPS)

set(CMAKE_FIND_ROOT_PATH ${RIVULON_WIN_DEPS} /usr/${RIVULON_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads only the .pc files of the Windows libraries, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${RIVULON_WIN_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Programs run on the build machine through Wine (gtest_discover_tests, try_run).
find_program(RIVULON_WINE NAMES wine wine64)
if(RIVULON_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RIVULON_WINE})
endif()
