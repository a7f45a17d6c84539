# The browser build (configured with emcmake, scripts/web.sh): the libraries that
# scripts/web-deps.sh built from Debian's sources into RIVULON_WEB_DEPS, as the imported targets
# the Linux build gets from pkg-config and CMake's find modules; and the link options of the page.
# Only the game is built: no tools, data, tests, benchmarks or install rules.
set(RIVULON_WEB_DEPS "${PROJECT_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
    "Prefix of the libraries built by scripts/web-deps.sh")
set(RIVULON_WEB_DATA "" CACHE PATH
    "Folder with Rivulon.wad and level/ (the Linux build's bin/), packed into the page's data")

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
rivulon_web_library(Freetype::Freetype libfreetype.a /freetype2)
set_property(TARGET Freetype::Freetype PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
rivulon_web_library(PkgConfig::SDL2 libSDL2.a /SDL2)
# emcc puts its own old SDL headers on the system include path: ours must come first (-I).
set_target_properties(PkgConfig::SDL2 PROPERTIES IMPORTED_NO_SYSTEM TRUE)
# Threads: the browser build has none (no SharedArrayBuffer needed); the target stays empty.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

set(RIVULON_TESTS OFF)
set(RIVULON_BENCH OFF)
set(RIVULON_DATA OFF)

# Link options of the game: the page's start-up script (user folder in IndexedDB), a heap that
# grows, the game data preloaded into the read-only data folder.
function(rivulon_web_game target)
  set(page ${PROJECT_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_compile_definitions(rivulon_game PRIVATE RIVULON_VERSION="${PROJECT_VERSION}")
  target_link_options(${target} PRIVATE
    "SHELL:--pre-js ${page}/rivulon-pre.js"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS']"
    # emscripten's own JavaScript that SDL's audio code calls (resuming the audio on the first
    # key or click, calling the mixer back); emcc links it only for its SDL port by itself.
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library-functions.txt"
    -lidbfs.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/rivulon-pre.js
                                                         ${page}/library-functions.txt)
  if(RIVULON_WEB_DATA)
    target_link_options(${target} PRIVATE
      "SHELL:--preload-file ${RIVULON_WEB_DATA}/Rivulon.wad@/rivulon/share/rivulon/Rivulon.wad"
      "SHELL:--preload-file ${RIVULON_WEB_DATA}/level@/rivulon/share/rivulon/level")
    # The page packs the levels too: a level rebuilt since must pack the page again (the levels
    # are found when the web build is configured, after the desktop build wrote them).
    file(GLOB levels CONFIGURE_DEPENDS ${RIVULON_WEB_DATA}/level/*.dat)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${RIVULON_WEB_DATA}/Rivulon.wad
                                                           ${levels})
  endif()
endfunction()
