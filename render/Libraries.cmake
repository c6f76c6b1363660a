# The desktop device libraries, all from Debian packages: SDL2 (window, input, audio device),
# OpenGL 3.3 core (no loader: Mesa exports the core entry points), Dear ImGui 1.86 with its
# SDL2 and OpenGL3 backends inside libimgui.a, FreeType for the UI font, stb for PNG writing.
if(EMSCRIPTEN)  # the web build's copies (app/web/Libraries.cmake); the font is packed at /fonts
  target_link_libraries(outpost_render PUBLIC SDL2::SDL2 outpost_web_imgui outpost_web_freetype outpost_web_stb)
  target_include_directories(outpost_render PUBLIC ${OUTPOST_WEB_PREFIX}/include)
  target_compile_definitions(outpost_render PUBLIC OUTPOST_FONT_DIR="/fonts")
  return()
endif()
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(outpost_render PUBLIC SDL2::SDL2 OpenGL::GL PkgConfig::IMGUI PkgConfig::FREETYPE PkgConfig::STB)
target_compile_definitions(outpost_render PUBLIC GL_GLEXT_PROTOTYPES
  OUTPOST_FONT_DIR="/usr/share/fonts/truetype/dejavu")
