#pragma once
// OpenGL 3.3 core entry points. Mesa exports them, so no loader is needed
// (GL_GLEXT_PROTOTYPES is defined by the build). The web build draws the same calls through
// WebGL2, which is OpenGL ES 3.0.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

#include <string>

namespace outpost::render {

// Compiles and links a program from GLSL 330 core sources. `vertex`/`fragment` start after
// the version line, so the same text also builds as GLSL ES 300. Returns 0 and logs the
// compiler's message on failure.
GLuint BuildProgram(const char* label, const std::string& vertex, const std::string& fragment);

// WebGL2 has only the float form of the depth range.
inline void SetDepthRange(float nearZ, float farZ) {
#ifdef __EMSCRIPTEN__
  glDepthRangef(nearZ, farZ);
#else
  glDepthRange(nearZ, farZ);
#endif
}

}  // namespace outpost::render
