# Bullet (physics) and Recast/Detour (navigation) for the engine library. They are linked
# privately: their headers are included only from .cpp files under platform/physics/ and
# platform/nav/, so nothing above the engine can reach them.
if(EMSCRIPTEN)  # the web build's copies (app/web/Libraries.cmake)
  target_link_libraries(outpost_platform PRIVATE outpost_web_bullet)
  if(OUTPOST_WEB_RECAST)
    target_link_libraries(outpost_platform PRIVATE outpost_web_recast)
  endif()
  return()
endif()
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)

target_include_directories(outpost_platform PRIVATE ${RECAST_INCLUDE_DIR})
target_link_libraries(outpost_platform PRIVATE PkgConfig::BULLET ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY}
                                               ${RECAST_LIBRARY})
