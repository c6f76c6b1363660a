#pragma once
// OpenGL 3.3 core entry points. Mesa exports them, so no loader is needed
// (GL_GLEXT_PROTOTYPES is defined by the build).
#include <GL/glcorearb.h>

#include <string>

namespace outpost::render {

// Compiles and links a program from GLSL 330 core sources. `vertex`/`fragment` start after
// the version line, so the same text also builds as GLSL ES 300. Returns 0 and logs the
// compiler's message on failure.
GLuint BuildProgram(const char* label, const std::string& vertex, const std::string& fragment);

}  // namespace outpost::render
