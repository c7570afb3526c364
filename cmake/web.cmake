# The browser build (LOTBREAK_WEB): configure with Emscripten's wrapper against the libraries that
# scripts/web built into its cache,
#   scripts/web && emcmake cmake -S . -B build/web -G Ninja -DLOTBREAK_WEB=ON
# This file gives the same targets and variables as the desktop's find_package / pkg-config
# look-ups, so the layers link the same way on both.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "LOTBREAK_WEB needs Emscripten's toolchain: configure through emcmake")
endif()

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(lotbreak_web_default_cache "$ENV{XDG_CACHE_HOME}/lotbreak-web")
else()
  set(lotbreak_web_default_cache "$ENV{HOME}/.cache/lotbreak-web")
endif()
if(DEFINED ENV{LOTBREAK_WEB_CACHE} AND NOT "$ENV{LOTBREAK_WEB_CACHE}" STREQUAL "")
  set(lotbreak_web_default_cache "$ENV{LOTBREAK_WEB_CACHE}")
endif()
set(LOTBREAK_WEB_DEPS "${lotbreak_web_default_cache}" CACHE PATH "The dependency cache scripts/web built")

# scripts/web writes the folders of the versions it built last into current.env.
set(lotbreak_web_env "${LOTBREAK_WEB_DEPS}/current.env")
if(NOT EXISTS "${lotbreak_web_env}")
  message(FATAL_ERROR "No browser dependencies in ${LOTBREAK_WEB_DEPS}: run scripts/web first")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${lotbreak_web_env}")
file(STRINGS "${lotbreak_web_env}" lotbreak_web_lines)
foreach(line ${lotbreak_web_lines})
  if(line MATCHES "^(LOTBREAK_WEB_[A-Z0-9]+)=(.*)$")
    set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endforeach()
foreach(dep SDL2 BULLET SQLITE STB HEADERS)
  if(NOT IS_DIRECTORY "${LOTBREAK_WEB_${dep}}/include")
    message(FATAL_ERROR "${lotbreak_web_env} names no built ${dep} (${LOTBREAK_WEB_${dep}}): run scripts/web")
  endif()
endforeach()

# lotbreak_web_library(target dir include-subdir lib...): an imported static library (the first
# lib) from the cache, linking the rest after it.
function(lotbreak_web_library target dir include_subdir)
  set(libs ${ARGN})
  list(POP_FRONT libs first)
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${dir}/lib/lib${first}.a"
    INTERFACE_INCLUDE_DIRECTORIES "${dir}/include${include_subdir}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${dir}/include${include_subdir}")
  if(libs)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
  endif()
endfunction()

lotbreak_web_library(SQLite::SQLite3 "${LOTBREAK_WEB_SQLITE}" "" sqlite3)
lotbreak_web_library(PkgConfig::SDL2 "${LOTBREAK_WEB_SDL2}" "/SDL2" SDL2)
# Bullet's libraries by the names its package config gives on the desktop.
lotbreak_web_library(LinearMath "${LOTBREAK_WEB_BULLET}" "/bullet" LinearMath)
lotbreak_web_library(BulletCollision "${LOTBREAK_WEB_BULLET}" "/bullet" BulletCollision LinearMath)
lotbreak_web_library(BulletDynamics "${LOTBREAK_WEB_BULLET}" "/bullet" BulletDynamics BulletCollision)
set(BULLET_HEADER_DIR "${LOTBREAK_WEB_BULLET}/include/bullet")
set(STB_INCLUDE_DIR "${LOTBREAK_WEB_STB}/include")
set(STB_LIBRARY "${LOTBREAK_WEB_STB}/lib/libstb.a")

# The header libraries, from their own folder of the cache (never the host's /usr/include).
foreach(target nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${LOTBREAK_WEB_HEADERS}/include"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${LOTBREAK_WEB_HEADERS}/include")
endforeach()

# GL comes from Emscripten's own GLES 3 headers and WebGL 2 at link time; OpenAL from its Web
# Audio implementation; there are no threads in the page.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
add_library(Threads::Threads INTERFACE IMPORTED)

# Emscripten's linker runs its JavaScript optimiser in node with Debian's acorn module, which a
# node from elsewhere (not Debian's own) does not look for in Debian's module folder.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endif()

# C++ exceptions are off by default in Emscripten: the game throws for misuse and content errors.
add_compile_options(-fexceptions)
# libc++ 13 has the coroutine types only in <experimental/coroutine> (engine/scene/coroutine.h), for
# which clang 14 warns once in every file that compiles a coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
                 -lidbfs.js)

# lotbreak_web_targets(): after the game's `lotbreak` target is made, turns it into the page
# (lotbreak.html, .js, .wasm and .data: the content and the fonts packed in) and adds
# `lotbreak_node`, the same game for node on the real file system (headless runs, the tests).
set(LOTBREAK_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                       /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
function(lotbreak_web_targets)
  set(fonts)
  foreach(font ${LOTBREAK_WEB_FONTS})
    if(NOT EXISTS "${font}")
      message(FATAL_ERROR "The page packs ${font} (fonts-dejavu-core): run scripts/web")
    endif()
    list(APPEND fonts "SHELL:--preload-file ${font}@${font}")
  endforeach()
  set(web ${CMAKE_SOURCE_DIR}/web)
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_target_properties(lotbreak PROPERTIES SUFFIX ".html" LINK_DEPENDS "${web}/shell.html;${web}/pre.js;${content}")
  # The page's scripts read the game's state through lotbreak_state_dump and find what to press
  # through lotbreak_object_screen_point (Module.stateDump and Module.objectScreenPoint in pre.js).
  # MINIFY_HTML=0: this Emscripten's HTML minifier step fails (it hands htmlmin its options as a
  # nested list); the page is small either way.
  target_link_options(lotbreak PRIVATE -sENVIRONMENT=web --shell-file ${web}/shell.html --pre-js ${web}/pre.js
    -sEXPORTED_FUNCTIONS=_main,_lotbreak_state_dump,_lotbreak_object_screen_point -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString -sMINIFY_HTML=0
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content" ${fonts})
  add_executable(lotbreak_node ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  target_link_libraries(lotbreak_node PRIVATE ${LOTBREAK_GAME_LIBS} CLI11::CLI11)
  # Compiled synchronously: a node of 18 or later would otherwise fetch() the .wasm by its path.
  target_link_options(lotbreak_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
endfunction()
