// The renderer's offscreen pictures: portraits of the characters, what a camera of the scene
// sees of the effects, and stills of single models. Each is drawn into a TextureTarget upside
// down (the projection's y flipped), so the texture's first row is the picture's top and the
// interface maps it as it maps a picture file. They run outside the frame's 3D pass and share
// its programs, meshes and textures, never its per-frame state.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "render/CharacterClips.h"
#include "render/SceneRenderer.h"

namespace outpost::render {

namespace {

glm::mat4 PartMatrix(Vec3 p, Quat q, Vec3 s) {
  glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(p.x, p.y, p.z));
  m *= glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  return glm::scale(m, glm::vec3(s.x, s.y, s.z));
}

// The world is left-handed (+z forward) and GL looks down -z: the view mirrors z, as the 3D
// pass's does. The projection's y is flipped so the picture comes out top row first.
glm::mat4 OffscreenViewProj(Vec3 eye, Vec3 forward, Vec3 up, float fovDegrees, float aspect) {
  const glm::vec3 m(1, 1, -1), e(eye.x, eye.y, eye.z), f(forward.x, forward.y, forward.z), u(up.x, up.y, up.z);
  glm::mat4 view = glm::lookAt(e * m, (e + f) * m, u * m) * glm::scale(glm::mat4(1), m);
  glm::mat4 flip = glm::scale(glm::mat4(1), glm::vec3(1, -1, 1));
  return flip * glm::perspective(glm::radians(fovDegrees), aspect, 0.02f, 300.0f) * view;
}

// The portraits' light: the first environment's colours with the sun ahead of the figure,
// high on its right, so every face is lit whatever the level's sun does.
Palette PortraitLight() {
  Palette p = PaletteFor("");
  p.toSun = {-0.45f, 0.8f, 0.65f};
  return p;
}

}  // namespace

void SceneRenderer::BeginOffscreen(Engine& engine, const glm::mat4& viewProj, Vec3 eye, const Palette& palette, bool fog) {
  textures_.Load(engine.Config().contentDir + "/textures");
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  SetDepthRange(0.0f, 1.0f);
  glUseProgram(litProgram_);
  SetLightUniforms(litProgram_, palette, eye);
  if (!fog) glUniform1f(glGetUniformLocation(litProgram_, "uFogDensity"), 0.0f);
  glUniformMatrix4fv(glGetUniformLocation(litProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textures_.Surfaces());
}

void SceneRenderer::DrawPartsInstanced(const std::vector<ModelPart>& parts, const glm::mat4& frame, RimTint rim) {
  stillInstances_.clear();
  size_t first[kMeshCount + 1] = {};
  for (int mi = 0; mi < kMeshCount; ++mi) {
    first[mi] = stillInstances_.size();
    for (const ModelPart& p : parts) {
      if (static_cast<int>(p.mesh) != mi) continue;
      Instance in{};
      glm::mat4 m = frame * PartMatrix(p.position, p.rotation, p.size);
      const float* f = glm::value_ptr(m);
      std::copy(f, f + 16, in.model);
      in.color[0] = p.color.r;
      in.color[1] = p.color.g;
      in.color[2] = p.color.b;
      in.color[3] = 1;
      // Parts carry their texture with them, mapped on the part (as the 3D pass maps them).
      in.params[0] = static_cast<float>(static_cast<int>(p.surface));
      in.params[1] = -SurfaceTileMetres(p.surface) * 0.5f;
      in.params[2] = static_cast<float>(static_cast<int>(rim));
      stillInstances_.push_back(in);
    }
  }
  first[kMeshCount] = stillInstances_.size();
  if (stillInstances_.empty()) return;
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stillInstances_.size() * sizeof(Instance)),
               stillInstances_.data(), GL_STREAM_DRAW);
  for (int mi = 0; mi < kMeshCount; ++mi) {
    const size_t count = first[mi + 1] - first[mi];
    if (count == 0) continue;
    const size_t base = first[mi] * sizeof(Instance);
    for (int i = 0; i < 4; ++i)
      glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + static_cast<size_t>(i) * 16));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + 64));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + 80));
    const MeshRange& r = meshes_[mi];
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(r.indexCount), GL_UNSIGNED_SHORT,
                            reinterpret_cast<void*>(static_cast<size_t>(r.firstIndex) * sizeof(uint16_t)),
                            static_cast<GLsizei>(count));
  }
  glBindVertexArray(0);
}

void SceneRenderer::DrawSky(const glm::mat4& viewProj, Vec3 eye, const Palette& palette) {
  glUseProgram(skyProgram_);
  const glm::mat4 inv = glm::inverse(viewProj);
  const Vec3 sun = Normalized(palette.toSun);
  glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3f(glGetUniformLocation(skyProgram_, "uEye"), eye.x, eye.y, eye.z);
  glUniform3f(glGetUniformLocation(skyProgram_, "uTop"), palette.skyTop.r, palette.skyTop.g, palette.skyTop.b);
  glUniform3f(glGetUniformLocation(skyProgram_, "uHorizon"), palette.skyHorizon.r, palette.skyHorizon.g,
              palette.skyHorizon.b);
  glUniform3f(glGetUniformLocation(skyProgram_, "uGround"), palette.ground.r, palette.ground.g, palette.ground.b);
  glUniform3f(glGetUniformLocation(skyProgram_, "uToSun"), sun.x, sun.y, sun.z);
  glUniform3f(glGetUniformLocation(skyProgram_, "uSunColor"), palette.sun.r, palette.sun.g, palette.sun.b);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

bool SceneRenderer::DrawPortrait(Engine& engine, CharacterKind kind, TextureTarget& target, int width, int height) {
  if (!Ready() || !target.Bind(width, height)) return false;
  const PersonLook look = LookOf(kind);
  const Rig rig = Rig::Person(look.scale);
  // At ease: standing, breathing, the arms hanging; turned a little to show the side of the
  // uniform and its gear.
  Pose pose = GaitPose(Gait::Stand, 0, 0.8f);
  SwingArms(pose, Gait::Stand, 0);
  pose.rootTurn = Quat::AngleAxis(-22, Vec3::Up());
  BoneFrame bones[kBoneCount];
  Solve(rig, pose, bones);
  stillParts_.clear();
  BuildPerson(look, bones, Detail::Near, stillParts_);

  // From the knees up, the head a little below the top: the camera at chest height in front.
  const float s = look.scale;
  const Vec3 eye{0, 1.3f * s, 2.7f * s}, at{0, 1.22f * s, 0};
  const Vec3 forward = Normalized(at - eye);
  const Vec3 right = Normalized(Cross(Vec3::Up(), forward));
  const Vec3 up = Cross(forward, right);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const glm::mat4 viewProj = OffscreenViewProj(eye, forward, up, 34, aspect);
  const Palette light = PortraitLight();

  glClearColor(light.skyHorizon.r, light.skyHorizon.g, light.skyHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  BeginOffscreen(engine, viewProj, eye, light, false);
  DrawPartsInstanced(stillParts_, glm::mat4(1), look.rim);
  DrawSky(viewProj, eye, light);
  glDisable(GL_DEPTH_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

bool SceneRenderer::DrawStill(Engine& engine, const std::vector<ModelPart>& parts, float fovDegrees, Color background,
                              TextureTarget& target, int width, int height) {
  if (!Ready() || !target.Bind(width, height)) return false;
  const glm::mat4 viewProj = OffscreenViewProj({}, {0, 0, 1}, Vec3::Up(), fovDegrees,
                                               static_cast<float>(width) / static_cast<float>(height));
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  BeginOffscreen(engine, viewProj, {}, PaletteFor(""), false);
  DrawPartsInstanced(parts, glm::mat4(1), RimTint::None);
  glDisable(GL_DEPTH_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

bool SceneRenderer::DrawCameraEffects(Engine& engine, const Entity& camera, TextureTarget& target, int width, int height,
                                      bool deepDepth) {
  if (!Ready() || !target.Bind(width, height, deepDepth)) return false;
  const Vec3 eye = camera.Position(), right = camera.Right(), up = camera.Up();
  const glm::mat4 viewProj = OffscreenViewProj(eye, camera.Forward(), up, kFieldOfView,
                                               static_cast<float>(width) / static_cast<float>(height));
  std::string sceneName = engine.Scenes().ActiveScene() ? engine.Scenes().ActiveScene()->Name() : std::string();
  const Palette& palette = PaletteFor(sceneName);
  // Clear: the interface shows through wherever no particle is.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  BeginOffscreen(engine, viewProj, eye, palette, false);

  // Blood, chips and chunks: small lit boxes, opaque.
  stillParts_.clear();
  for (const Particle& p : particles_.Live()) {
    if (EffectParticles::IsPuff(p)) continue;
    const float size = EffectParticles::SizeOf(p);
    ModelPart part;
    part.mesh = MeshId::Cube;
    part.position = p.position;
    part.size = {size, size, size};
    part.color = EffectParticles::ColorOf(p);
    stillParts_.push_back(part);
  }
  DrawPartsInstanced(stillParts_, glm::mat4(1), RimTint::None);

  // Puffs facing the camera: smoke and fireballs covering, then flashes and flames adding
  // light. The target keeps premultiplied colour: covering puffs add their coverage to its
  // alpha, added light leaves the alpha as it is, so over the interface it adds as in a level.
  stillSprites_.clear();
  size_t covering = 0;
  for (int glow = 0; glow < 2; ++glow) {
    for (const Particle& p : particles_.Live()) {
      if (!EffectParticles::IsPuff(p) || EffectParticles::Glows(p) != (glow == 1)) continue;
      const float h = EffectParticles::SizeOf(p) * 0.5f;
      const Color c = EffectParticles::ColorOf(p);
      const Vec3 ax = right * h, ay = up * h, m = p.position;
      const Vec3 corner[4] = {m - ax - ay, m + ax - ay, m + ax + ay, m - ax + ay};
      // The atlas's puff is its bottom-right quarter.
      const float uv[4][2] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}};
      for (int i : {0, 1, 2, 0, 2, 3})
        stillSprites_.insert(stillSprites_.end(),
                             {corner[i].x, corner[i].y, corner[i].z, uv[i][0], uv[i][1], c.r, c.g, c.b, c.a});
    }
    if (glow == 0) covering = stillSprites_.size() / 9;
  }
  const size_t all = stillSprites_.size() / 9;
  if (all > 0 && spriteProgram_) {
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stillSprites_.size() * sizeof(float)), stillSprites_.data(),
                 GL_STREAM_DRAW);
    glUseProgram(spriteProgram_);
    glUniformMatrix4fv(glGetUniformLocation(spriteProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(glGetUniformLocation(spriteProgram_, "uEye"), eye.x, eye.y, eye.z);
    glUniform3f(glGetUniformLocation(spriteProgram_, "uFog"), palette.fog.r, palette.fog.g, palette.fog.b);
    glUniform1f(glGetUniformLocation(spriteProgram_, "uFogDensity"), 0.0f);
    glUniform1i(glGetUniformLocation(spriteProgram_, "uEffects"), 2);
    const GLint additive = glGetUniformLocation(spriteProgram_, "uAdditive");
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, textures_.Effects());
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (covering > 0) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glUniform1i(additive, 0);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(covering));
    }
    if (all > covering) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      glUniform1i(additive, 1);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(covering), static_cast<GLsizei>(all - covering));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
  }
  glDisable(GL_DEPTH_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

}  // namespace outpost::render
