#include "render/ShotEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/fps/ShotTrace.h"

namespace outpost::render {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in float aShape;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out float vShape;
out vec4 vColor;
void main() {
  vUv = aUv;
  vShape = aShape;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Shape 0: a tracer ribbon, soft across (v) and fading towards its tail (u = 0). Shape 1: a
// flash, a hot core with four rays. Shape 2: a round spark.
const char* kFragment = R"(
precision mediump float;
in vec2 vUv;
in float vShape;
in vec4 vColor;
out vec4 outColor;
void main() {
  float a;
  if (vShape < 0.5) {
    float across = 1.0 - abs(vUv.y * 2.0 - 1.0);
    a = across * across * (0.25 + 0.75 * vUv.x);
  } else {
    vec2 p = vUv * 2.0 - 1.0;
    float d = length(p);
    float core = clamp(1.0 - d, 0.0, 1.0);
    a = core * core;
    if (vShape < 1.5) {
      float rays = pow(abs(cos(atan(p.y, p.x) * 2.0)), 12.0) * clamp(1.0 - d, 0.0, 1.0);
      a = clamp(a * 1.6 + rays, 0.0, 1.0);
    }
  }
  outColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The side's tracer colour: the player's side warm yellow, the others orange-red.
Color TracerColor(int team) { return team == 0 ? Color{1, 0.92f, 0.55f, 1} : Color{1, 0.55f, 0.25f, 1}; }

}  // namespace

void BuildShotSprites(const ShotTrace* trace, const ShotView& view, std::vector<ShotSprite>& out) {
  if (!trace) return;
  for (size_t i = 0; i < trace->Size(); ++i) {
    const ShotRecord& shot = trace->At(i);
    double age = view.now - shot.time;
    if (!(age >= 0) || age > 1.0) continue;  // a shot from the future is another scene's clock
    Vec3 from = shot.origin;
    bool mine = view.hasPlayerMuzzle && shot.shooterId != 0 && shot.shooterId == view.playerId;
    if (mine) from = view.playerMuzzle;
    Vec3 path = shot.end - from;
    float distance = Length(path);
    if (!IsFinite(path) || distance < 1e-3f) continue;
    Vec3 dir = path / distance;
    distance = std::min(distance, ShotTiming::kTracerMaxLength);
    float t = static_cast<float>(age);

    if (t < ShotTiming::kFlashSeconds) {
      float fade = 1 - t / ShotTiming::kFlashSeconds;
      // The player's flash sits at arm's length: small; a soldier's is seen from afar.
      out.push_back({ShotSpriteKind::Flash, from + dir * (mine ? 0.03f : 0.1f), {}, mine ? 0.13f : 0.45f,
                     {1, 0.85f, 0.45f, fade}});
    }
    // The head starts one streak length out from the muzzle (so the frame of the shot shows
    // it); head and tail run on at the tracer's speed, the head stopping at the end.
    float tail = std::min(distance, t * ShotTiming::kTracerSpeed);
    float head = std::min(distance, tail + ShotTiming::kTracerLength);
    if (tail < distance - 1e-3f) {
      // Wide enough to be seen far off: 3 mm per metre from the eye (about two pixels of a
      // 720-line view), at least 2.5 cm.
      float seen = Length(from + dir * (0.5f * (head + tail)) - view.eye);
      float width = std::max(0.025f, 0.003f * seen);
      Color c = TracerColor(shot.team);
      c.a = head >= distance ? 0.85f * (1 - tail / distance) + 0.15f : 0.9f;
      out.push_back({ShotSpriteKind::Tracer, from + dir * tail, from + dir * head, width, c});
    }
    if (shot.hit && t < ShotTiming::kSparkSeconds) {
      float seen = Length(shot.end - view.eye);
      out.push_back({ShotSpriteKind::Spark, shot.end - dir * 0.05f, {}, std::max(0.12f, 0.01f * seen),
                     {1, 0.8f, 0.5f, 1 - t / ShotTiming::kSparkSeconds}});
    }
  }
}

ShotEffects::ShotEffects() {
  program_ = BuildProgram("shots", kVertex, kFragment);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(5 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
}

ShotEffects::~ShotEffects() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void ShotEffects::Draw(const std::vector<ShotSprite>& sprites, const float* viewProj, Vec3 eye, Vec3 right, Vec3 up) {
  if (!Ready() || sprites.empty()) return;
  vertices_.clear();
  auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, float shape, Color col) {
    // a-b along the bottom (v = 0), d-c along the top; u runs from a to b.
    const Vec3 p[6] = {a, b, c, a, c, d};
    const float uv[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 6; ++i)
      vertices_.push_back({p[i].x, p[i].y, p[i].z, uv[i][0], uv[i][1], shape, col.r, col.g, col.b, col.a});
  };
  for (const ShotSprite& s : sprites) {
    if (s.kind == ShotSpriteKind::Tracer) {
      // A ribbon along the streak, turned to face the eye.
      Vec3 along = s.to - s.from;
      Vec3 side = Cross(along, (s.from + s.to) * 0.5f - eye);
      float len = Length(side);
      if (len < 1e-6f) continue;
      side = side * (0.5f * s.size / len);
      quad(s.from - side, s.to - side, s.to + side, s.from + side, 0, s.color);
    } else {
      Vec3 r = right * (0.5f * s.size), u = up * (0.5f * s.size);
      quad(s.from - r - u, s.from + r - u, s.from + r + u, s.from - r + u, s.kind == ShotSpriteKind::Flash ? 1.0f : 2.0f,
           s.color);
    }
  }
  if (vertices_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // light adds up
  glUseProgram(program_);
  glUniformMatrix4fv(glGetUniformLocation(program_, "uViewProj"), 1, GL_FALSE, viewProj);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace outpost::render
