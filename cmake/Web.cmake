# The browser build (configured with emcmake, scripts/web.sh): the libraries that
# scripts/web-deps.sh built from Debian's sources into RIVULON_WEB_DEPS, as the imported targets
# the Linux build gets from pkg-config and CMake's find modules; and the link options of the page.
# Only the game is built: no tools, data, tests, benchmarks or install rules.
set(RIVULON_WEB_DEPS "${PROJECT_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
    "Prefix of the libraries built by scripts/web-deps.sh")

# rivulon_web_library(TARGET FILE INCLUDE): lib/FILE of the prefix, with include/INCLUDE.
function(rivulon_web_library target file include)
  if(NOT EXISTS ${RIVULON_WEB_DEPS}/lib/${file})
    message(FATAL_ERROR "${RIVULON_WEB_DEPS}/lib/${file} missing: run scripts/web-deps.sh")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${RIVULON_WEB_DEPS}/lib/${file}
                        INTERFACE_INCLUDE_DIRECTORIES ${RIVULON_WEB_DEPS}/include${include})
endfunction()

rivulon_web_library(ZLIB::ZLIB libz.a "")
rivulon_web_library(PNG::PNG libpng16.a "")
set_property(TARGET PNG::PNG PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
rivulon_web_library(PkgConfig::SDL2 libSDL2.a /SDL2)
# emcc puts its own old SDL headers on the system include path: ours must come first (-I).
set_target_properties(PkgConfig::SDL2 PROPERTIES IMPORTED_NO_SYSTEM TRUE)
# Threads: the browser build has none (no SharedArrayBuffer needed); the target stays empty.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Every byte of the page is downloaded before the game starts: the game is compiled and linked for
# size (-Oz) as one unit (link-time optimisation drops what no caller reaches).
add_compile_options(-Oz -flto)
add_link_options(-Oz -flto)

# The page has no font file for the console to be built from (and no FreeType in its download).
set(RIVULON_CONSOLE_TTF OFF)
set(RIVULON_TESTS OFF)
set(RIVULON_BENCH OFF)
set(RIVULON_DATA OFF)

# Link options of every page: a heap that grows, emscripten's JavaScript that SDL calls.
function(rivulon_web_link target)
  set(page ${PROJECT_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-s ENVIRONMENT=web"
    # emscripten's own JavaScript that SDL's audio code calls (resuming the audio on the first
    # key or click, calling the mixer back); emcc links it only for its SDL port by itself.
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library-functions.txt")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/library-functions.txt)
endfunction()

# The game: also the page's start-up script (the game data, the user folder in IndexedDB) and the
# file system's IndexedDB. The data is packed by scripts/web.sh, not linked.
function(rivulon_web_game target)
  set(page ${PROJECT_SOURCE_DIR}/web)
  rivulon_web_link(${target})
  target_compile_definitions(rivulon_game PRIVATE RIVULON_VERSION="${PROJECT_VERSION}")
  target_link_options(${target} PRIVATE
    "SHELL:--pre-js ${page}/rivulon-pre.js"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS']"
    -lidbfs.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/rivulon-pre.js)
endfunction()

# The floor of the page's start (bench/web_start.mjs): a bare SDL program that shows one frame,
# built as the game is. Not built by default.
function(rivulon_web_floor)
  add_executable(web_start_floor EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/bench/start_floor.cpp)
  target_link_libraries(web_start_floor PRIVATE rivulon_platform)
  rivulon_web_link(web_start_floor)
endfunction()
