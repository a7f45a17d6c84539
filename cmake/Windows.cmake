# The Windows build (cross-compiled with cmake/mingw-w64-x86_64.cmake): the game with both
# backends and the unit tests that run under Wine. The data (archive, levels) and the tools come
# from the Linux build; nothing here builds them. Every library is linked statically, so
# Rivulon.exe runs without DLLs beside it.
set(RIVULON_DATA OFF)
set(RIVULON_BENCH OFF)
set(RIVULON_SANITIZE OFF)

# SDL2 from the static build of scripts/windows-deps.sh, under the name the Linux build's
# pkg-config gives it.
find_package(SDL2 CONFIG REQUIRED)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
# Our programs start at main(), not at SDL's WinMain wrapper.
target_compile_definitions(PkgConfig::SDL2 INTERFACE SDL_MAIN_HANDLED)

add_link_options(-static)
# Unicode (W) Windows API.
add_compile_definitions(UNICODE _UNICODE)
