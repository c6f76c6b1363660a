/*
 * Turns GLSL text into linked GL programs. BuildProgram compiles both stages through Compile,
 * which puts the build's version line in front of each body, then links them. A failure at either
 * stage is logged under the caller's label and returned as 0, after the GL objects made so far are
 * deleted. A GL context must be current.
 */
#include "render/Gl.h"

#include <vector>

#include "platform/core/Log.h"

namespace outpost::render {

namespace {

#ifdef __EMSCRIPTEN__
// GLSL ES gives samplers of arrays and shadows no default precision.
constexpr const char* kVersionLine =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2DArray;\nprecision highp sampler2DShadow;\n";
#else
constexpr const char* kVersionLine = "#version 330 core\n";
#endif

GLuint Compile(const char* label, GLenum kind, const std::string& body) {
  std::string text = kVersionLine + body;
  const char* src = text.c_str();
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A reported length of 0 still gets one zeroed char, so log.data() is a terminated string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    LogLine(std::string("Renderer: shader ") + label + " does not compile: " + log.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint BuildProgram(const char* label, const std::string& vertex, const std::string& fragment) {
  GLuint vs = Compile(label, GL_VERTEX_SHADER, vertex);
  GLuint fs = Compile(label, GL_FRAGMENT_SHADER, fragment);
  // Tested only after both compiles, so one run logs the errors of both stages.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL keeps an attached shader until its program goes, so the caller has only the program to
  // delete.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {0};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    LogLine(std::string("Renderer: shader ") + label + " does not link: " + log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace outpost::render
