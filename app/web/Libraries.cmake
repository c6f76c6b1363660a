# The web build's libraries: what tools/web-deps.sh built from Debian's source packages into
# one prefix (OUTPOST_WEB_PREFIX), under the names the native build finds them by, so the
# engine, the game and the renderer link the same way.
set(OUTPOST_WEB_PREFIX "$ENV{HOME}/.cache/outpost-web-deps/prefix" CACHE PATH "tools/web-deps.sh's prefix")
set(_p ${OUTPOST_WEB_PREFIX})
if(NOT EXISTS ${_p}/lib/libsqlite3.a)
  message(FATAL_ERROR "no web libraries in ${_p}: run tools/web-deps.sh first")
endif()

# The first argument after the name is the include folder.
macro(outpost_web_lib name include)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_libs)
  foreach(l ${ARGN})
    list(APPEND _libs ${_p}/lib/lib${l}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include}"
                                           INTERFACE_LINK_LIBRARIES "${_libs}")
endmacro()

outpost_web_lib(nlohmann_json::nlohmann_json ${_p}/include)
outpost_web_lib(SQLite::SQLite3 ${_p}/include sqlite3)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # one thread: the page's
outpost_web_lib(outpost_web_bullet ${_p}/include/bullet BulletDynamics BulletCollision LinearMath)
if(EXISTS ${_p}/lib/libDetourCrowd.a)
  set(OUTPOST_WEB_RECAST ON)
  outpost_web_lib(outpost_web_recast ${_p}/include/recastnavigation DetourCrowd Detour Recast)
else()
  set(OUTPOST_WEB_RECAST OFF)
  message(STATUS "web build: no Recast/Detour in ${_p}; soldiers walk straight paths")
endif()
outpost_web_lib(SDL2::SDL2 ${_p}/include/SDL2 SDL2)
outpost_web_lib(outpost_web_imgui ${_p}/include/imgui imgui)
outpost_web_lib(outpost_web_freetype ${_p}/include/freetype2 freetype)
outpost_web_lib(outpost_web_stb ${_p}/include/stb stb)

# Coroutines that hand over with symmetric transfer need wasm tail calls; exceptions are
# caught (the engine logs a callback's exception and goes on).
add_compile_options(-mtail-call -fexceptions)
# The distribution's emscripten (3.1.6) pairs a clang that looks for std::coroutine_traits with a
# libc++ that has only <experimental/coroutine> (platform/core/Coroutine.h takes that one), so
# every coroutine warns that the experimental traits are deprecated. The cure is that
# library's <coroutine>, which a program may not supply in namespace std itself; until the
# distribution's emscripten has it, this one warning is off, in this build only.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -fexceptions)
