# The web preset's toolchain: Debian's emscripten, plus the libraries that scripts/build-web.sh
# built for WebAssembly (build/web-deps, a link into its cache). Exceptions are on: the engine
# catches what a component's hook throws, as the native build does.
if(DEFINED ENV{EMSCRIPTEN_ROOT})
    set(_busgame_emscripten "$ENV{EMSCRIPTEN_ROOT}")
else()
    set(_busgame_emscripten "/usr/share/emscripten")
endif()
# Tests run the programs under node; node 18 and later would try to fetch the wasm file over the
# network where emscripten 3.1.6 expects to read it.
find_program(NODE_JS_EXECUTABLE NAMES nodejs node)
set(CMAKE_CROSSCOMPILING_EMULATOR "${NODE_JS_EXECUTABLE};--no-experimental-fetch" CACHE STRING
    "How the tests run a WebAssembly program")
include("${_busgame_emscripten}/cmake/Modules/Platform/Emscripten.cmake")

get_filename_component(_busgame_web_deps "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps" ABSOLUTE)
set(BUSGAME_WEB_DEPS "${_busgame_web_deps}" CACHE PATH
    "The prefix holding the game's libraries built for WebAssembly (made by scripts/build-web.sh)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BUSGAME_WEB_DEPS)
if(NOT EXISTS "${BUSGAME_WEB_DEPS}/lib/libsqlite3.a")
    message(FATAL_ERROR "web: no libraries for WebAssembly in ${BUSGAME_WEB_DEPS}; run scripts/build-web.sh")
endif()
# Ours before emscripten's sysroot, whose SDL2 files would ask for its ports (which cannot be had).
list(PREPEND CMAKE_FIND_ROOT_PATH "${BUSGAME_WEB_DEPS}")
set(SDL2_DIR "${BUSGAME_WEB_DEPS}/lib/cmake/SDL2" CACHE PATH "SDL2 built by web/deps")
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/cmake")
set(ENV{PKG_CONFIG_LIBDIR} "${BUSGAME_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# web/include fills in what emscripten's libc++ 13 lacks of C++20 (<coroutine>, floating-point
# <charconv>). Its <coroutine> names the experimental types, which clang 14 accepts with a warning
# about their namespace that says nothing about our code.
set(CMAKE_CXX_FLAGS_INIT
    "-fexceptions -isystem ${CMAKE_CURRENT_LIST_DIR}/include -Wno-deprecated-experimental-coroutine")
