#include "render/SceneRenderer.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/ShotTrace.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace outpost::render {

namespace {

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPos, 1.0);
  vWorld = world.xyz;
  // Boxes are scaled unevenly: the inverse transpose keeps normals square to the faces.
  vNormal = normalize(transpose(inverse(mat3(model))) * aNormal);
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uSun;      // direction towards the sun
uniform vec3 uEye;
uniform vec3 uFog;
uniform float uFogDensity;
uniform vec3 uSkyTop;
out vec4 outColor;
void main() {
  vec3 n = normalize(vNormal);
  // Light the side that faces the eye: level meshes may be single planes.
  if (dot(n, uEye - vWorld) < 0.0) n = -n;
  float sun = max(dot(n, uSun), 0.0);
  // Hemisphere ambient: faces turned up take the sky's colour, faces turned down less light.
  vec3 ambient = mix(vec3(0.28), uSkyTop * 0.6 + 0.2, n.y * 0.5 + 0.5);
  vec3 lit = vColor.rgb * (ambient + sun * vec3(0.8, 0.78, 0.7));
  float d = length(vWorld - uEye);
  float fog = 1.0 - exp(-uFogDensity * uFogDensity * d * d);
  outColor = vec4(mix(lit, uFog, clamp(fog, 0.0, 1.0)), vColor.a);
}
)";

const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.999, 1.0);
}
)";

const char* kSkyFragment = R"(
precision mediump float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 outColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  vec3 sky = dir.y > 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, min(-dir.y * 4.0, 1.0));
  outColor = vec4(sky, 1.0);
}
)";

// Position and normal per vertex, unit cube centred on the origin.
std::vector<float> CubeVertices() {
  std::vector<float> v;
  const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (auto& f : faces) {
    glm::vec3 n(f[0], f[1], f[2]);
    glm::vec3 a = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 b = glm::cross(n, a);
    glm::vec3 c = n * 0.5f;
    glm::vec3 corners[4] = {c - a * 0.5f - b * 0.5f, c + a * 0.5f - b * 0.5f, c + a * 0.5f + b * 0.5f,
                            c - a * 0.5f + b * 0.5f};
    int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) v.insert(v.end(), {corners[i].x, corners[i].y, corners[i].z, n.x, n.y, n.z});
  }
  return v;
}

// A ramp in the unit cube: floor at y = -0.5, rising towards +Z to the top at z = +0.5.
std::vector<float> WedgeVertices() {
  std::vector<float> v;
  auto tri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    // Faces point away from the inside, whatever order the corners were listed in.
    if (glm::dot(n, (a + b + c) / 3.0f - glm::vec3(0, -1.0f / 6, 1.0f / 6)) < 0) n = -n;
    for (auto& p : {a, b, c}) v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  };
  glm::vec3 a(-0.5f, -0.5f, -0.5f), b(0.5f, -0.5f, -0.5f), c(0.5f, -0.5f, 0.5f), d(-0.5f, -0.5f, 0.5f);
  glm::vec3 e(-0.5f, 0.5f, 0.5f), f(0.5f, 0.5f, 0.5f);
  tri(a, c, b); tri(a, d, c);  // bottom
  tri(d, e, f); tri(d, f, c);  // back wall (z = +0.5)
  tri(a, b, f); tri(a, f, e);  // slope
  tri(a, e, d);                // left side
  tri(b, c, f);                // right side
  return v;
}

// A cylinder along y in the unit cube (diameter 1, height 1), flat-shaded facets.
std::vector<float> CylinderVertices() {
  constexpr int kSides = 12;
  std::vector<float> v;
  auto put = [&](glm::vec3 p, glm::vec3 n) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); };
  for (int i = 0; i < kSides; ++i) {
    float a0 = 6.2831853f * static_cast<float>(i) / kSides, a1 = 6.2831853f * static_cast<float>(i + 1) / kSides;
    glm::vec3 p0(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)), p1(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1));
    glm::vec3 n = glm::normalize(glm::vec3(std::cos((a0 + a1) * 0.5f), 0, std::sin((a0 + a1) * 0.5f)));
    glm::vec3 top(0, 0.5f, 0), bottom(0, -0.5f, 0);
    put(p0 + bottom, n); put(p1 + bottom, n); put(p1 + top, n);
    put(p0 + bottom, n); put(p1 + top, n); put(p0 + top, n);
    put(top, {0, 1, 0}); put(p0 + top, {0, 1, 0}); put(p1 + top, {0, 1, 0});
    put(bottom, {0, -1, 0}); put(p1 + bottom, {0, -1, 0}); put(p0 + bottom, {0, -1, 0});
  }
  return v;
}

// A sphere of diameter 1, flat-shaded facets in latitude bands.
std::vector<float> SphereVertices() {
  constexpr int kSlices = 12, kStacks = 7;
  std::vector<float> v;
  auto at = [](int slice, int stack) {
    float theta = 3.14159265f * static_cast<float>(stack) / kStacks;  // from the top
    float phi = 6.2831853f * static_cast<float>(slice) / kSlices;
    return glm::vec3(0.5f * std::sin(theta) * std::cos(phi), 0.5f * std::cos(theta), 0.5f * std::sin(theta) * std::sin(phi));
  };
  auto tri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-8f) return;  // the poles' folded quads
    n = glm::normalize(n);
    if (glm::dot(n, a + b + c) < 0) n = -n;
    for (auto& p : {a, b, c}) v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  };
  for (int st = 0; st < kStacks; ++st)
    for (int sl = 0; sl < kSlices; ++sl) {
      glm::vec3 a = at(sl, st), b = at(sl + 1, st), c = at(sl + 1, st + 1), d = at(sl, st + 1);
      if (st > 0) tri(a, b, c);
      if (st < kStacks - 1) tri(a, c, d);
    }
  return v;
}

glm::mat4 ToGlm(Vec3 p, Quat q, Vec3 s) {
  glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(p.x, p.y, p.z));
  m *= glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  return glm::scale(m, glm::vec3(s.x, s.y, s.z));
}

void Collect(const Entity& e, std::vector<const Entity*>& out) {
  if (!e.ActiveInHierarchy()) return;
  if (e.GetComponent<Canvas>() || e.GetComponent<UiRect>()) return;  // widgets are the UI pass's
  out.push_back(&e);
  for (auto& c : e.Children()) Collect(*c, out);
}

}  // namespace

SceneRenderer::SceneRenderer() {
  litProgram_ = BuildProgram("lit", kLitVertex, kLitFragment);
  skyProgram_ = BuildProgram("sky", kSkyVertex, kSkyFragment);
  glGenVertexArrays(1, &skyVao_);
  BuildMesh(cube_, CubeVertices());
  BuildMesh(wedge_, WedgeVertices());
  BuildMesh(cylinder_, CylinderVertices());
  BuildMesh(sphere_, SphereVertices());
  glGenVertexArrays(1, &levelVao_);
  glGenBuffers(1, &levelVbo_);
  glBindVertexArray(levelVao_);
  glBindBuffer(GL_ARRAY_BUFFER, levelVbo_);
  const GLsizei stride = 10 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  for (Mesh* m : {&cube_, &wedge_, &cylinder_, &sphere_}) {
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->instances);
    glDeleteVertexArrays(1, &m->vao);
  }
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteBuffers(1, &levelVbo_);
  glDeleteVertexArrays(1, &levelVao_);
  if (litProgram_) glDeleteProgram(litProgram_);
  if (skyProgram_) glDeleteProgram(skyProgram_);
}

void SceneRenderer::BuildMesh(Mesh& mesh, const std::vector<float>& vertices) {
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.instances);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
  for (int i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(static_cast<size_t>(i) * 4 * sizeof(float)));
    glVertexAttribDivisor(2 + i, 1);
  }
  glBindVertexArray(0);
  mesh.vertexCount = static_cast<GLsizei>(vertices.size() / 6);
}

void SceneRenderer::RefreshGeometry(Engine& engine) {
  Scene* scene = engine.Scenes().ActiveScene();
  std::string name = scene ? scene->Name() : std::string();
  if (scene == geometryScene_ && name == geometrySceneName_) return;
  geometryScene_ = scene;
  geometrySceneName_ = name;
  pieces_.clear();
  if (scene) pieces_ = ReadGeometry(scene->Section("geometry"), PaletteFor(name));
  std::vector<float> v;
  for (const GeometryPiece& p : pieces_) {
    if (p.shape != Shape::Mesh || !p.mesh) continue;
    const TriangleMesh& m = *p.mesh;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
      if (i0 >= m.vertices.size() || i1 >= m.vertices.size() || i2 >= m.vertices.size()) continue;
      Vec3 a = p.position + p.rotation * m.vertices[i0], b = p.position + p.rotation * m.vertices[i1],
           c = p.position + p.rotation * m.vertices[i2];
      Vec3 n = Normalized(Cross(b - a, c - a));
      for (Vec3 q : {a, b, c}) v.insert(v.end(), {q.x, q.y, q.z, n.x, n.y, n.z, p.color.r, p.color.g, p.color.b, p.color.a});
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, levelVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.empty() ? nullptr : v.data(),
               GL_STATIC_DRAW);
  levelVertices_ = static_cast<GLsizei>(v.size() / 10);
}

void SceneRenderer::DrawInstances(Mesh& mesh, const std::vector<Instance>& list) {
  if (list.empty()) return;
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, static_cast<GLsizei>(list.size()));
}

void SceneRenderer::AddViewWeapon(Engine& engine, const Entity& camera, ShotView& shots) {
  // The weapon in hand from the player's weapon holder (a rifle without one), kicked back
  // for a moment after each of the player's shots.
  const WeaponHolder* holder = camera.GetComponentInParent<WeaponHolder>();
  const WeaponDefinition* def = holder ? holder->CurrentDefinition() : nullptr;
  ViewWeaponKind kind = def ? ViewWeaponOf(def->name, static_cast<int>(def->kind), def->pellets) : ViewWeaponKind::Rifle;
  if (holder && !def) kind = ViewWeaponKind::None;  // nothing drawn yet
  float kick = 0;
  uint64_t playerId = holder && holder->GetEntity() ? holder->GetEntity()->Id() : 0;
  if (const ShotTrace* trace = engine.Find<ShotTrace>(); trace && playerId)
    for (size_t i = trace->Size(); i-- > 0;)
      if (trace->At(i).shooterId == playerId) {
        double age = engine.GetTime().time - trace->At(i).time;
        if (age >= 0 && age < kKickSeconds) kick = 1 - static_cast<float>(age / kKickSeconds);
        break;
      }
  parts_.clear();
  Vec3 muzzle = BuildViewWeapon(kind, kick, parts_);
  glm::mat4 cam = ToGlm(camera.Position(), camera.Rotation(), Vec3::One());
  for (const FigurePart& part : parts_) {
    glm::mat4 m = cam * ToGlm(part.pivot, part.rotation, Vec3::One());
    m = glm::translate(m, glm::vec3(part.offset.x, part.offset.y, part.offset.z));
    m = glm::scale(m, glm::vec3(part.size.x, part.size.y, part.size.z));
    AddInstance(cubes_, m, part.color);
  }
  shots.playerId = playerId;
  shots.hasPlayerMuzzle = kind != ViewWeaponKind::None;
  shots.playerMuzzle = camera.Position() + camera.Rotation() * muzzle;
}

void SceneRenderer::AddInstance(std::vector<Instance>& list, const glm::mat4& m, Color c) {
  Instance in;
  const float* f = glm::value_ptr(m);
  for (int i = 0; i < 16; ++i) in.model[i] = f[i];
  in.color[0] = c.r; in.color[1] = c.g; in.color[2] = c.b; in.color[3] = c.a;
  list.push_back(in);
}

void SceneRenderer::Draw(Engine& engine, int width, int height) {
  stats_ = {};
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  RefreshGeometry(engine);
  std::string sceneName = engine.Scenes().ActiveScene() ? engine.Scenes().ActiveScene()->Name() : std::string();
  const Palette& palette = PaletteFor(sceneName);

  // The player's camera when there is one (its field of view follows the zoom), else the
  // object tagged as the camera.
  Entity* camera = nullptr;
  float fov = kFieldOfView;
  bool playerView = false;  // the first-person weapon is drawn in the player's view only
  if (const ClassInfo* cls = Registry::Get().Find("FpsCamera"))
    if (auto* c = static_cast<FpsCamera*>(engine.Objects().FindComponent(*cls)); c && c->Enabled() && c->GetEntity()) {
      camera = c->GetEntity();
      playerView = true;
      if (std::isfinite(c->fieldOfView) && c->fieldOfView >= 1 && c->fieldOfView <= 170) fov = c->fieldOfView;
    }
  if (!camera) camera = engine.Objects().FindWithTag(kCameraTag);

  cubes_.clear();
  wedges_.clear();
  cylinders_.clear();
  spheres_.clear();
  auto add = [](std::vector<Instance>& list, const glm::mat4& m, Color c) { AddInstance(list, m, c); };
  for (const GeometryPiece& p : pieces_)
    if (p.shape != Shape::Mesh)
      add(p.shape == Shape::Wedge ? wedges_ : cubes_, ToGlm(p.position, p.rotation, p.size), p.color);

  std::vector<const Entity*> objects;
  for (Scene* s : engine.Scenes().LoadedScenes())
    for (auto& root : s->Roots()) Collect(*root, objects);
  for (const Entity* e : objects) {
    FigureKind kind = FigureKindOf(*e);
    if (kind == FigureKind::None) continue;
    parts_.clear();
    BuildFigure(kind, PoseOf(*e), parts_);
    glm::mat4 world = ToGlm(e->Position(), e->Rotation(), e->LossyScale());
    for (const FigurePart& part : parts_) {
      glm::mat4 m = world * ToGlm(part.pivot, part.rotation, Vec3::One());
      m = glm::translate(m, glm::vec3(part.offset.x, part.offset.y, part.offset.z));
      m = glm::scale(m, glm::vec3(part.size.x, part.size.y, part.size.z));
      add(cubes_, m, part.color);
    }
    ++stats_.figures;
  }

  // Barrels, debris, dropped guns, grenades and any other solid object without a figure.
  solids_.clear();
  for (Scene* sc : engine.Scenes().LoadedScenes())
    for (auto& root : sc->Roots()) stats_.solids += CollectSolids(*root, camera, solids_);
  for (const SolidPart& p : solids_) {
    std::vector<Instance>& list = p.mesh == SolidMesh::Cylinder ? cylinders_ : p.mesh == SolidMesh::Sphere ? spheres_ : cubes_;
    add(list, ToGlm(p.position, p.rotation, p.size), p.color);
  }

  // Particles move once an engine frame, however often the frame is drawn (screenshots).
  if (engine.GetTime().frameCount != particleFrame_) {
    particleFrame_ = engine.GetTime().frameCount;
    float dt = engine.GetTime().deltaTime;
    particles_.Advance(dt);
    particles_.Observe(objects, dt);
  }
  for (const Particle& p : particles_.Live()) {
    float size = EffectParticles::SizeOf(p);
    add(cubes_, ToGlm(p.position, Quat{}, Vec3{size, size, size}), EffectParticles::ColorOf(p));
  }
  stats_.particles = particles_.Live().size();

  bool level = camera != nullptr || !pieces_.empty() || stats_.figures > 0;
  if (!level) {
    // Menus: a calm backdrop under the widgets.
    glClearColor(0.07f, 0.09f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  stats_.inLevel = true;

  Vec3 eye{0, 25, -35}, forward = Normalized(Vec3{0, -0.55f, 1}), up = Vec3::Up(), right = Vec3::Right();
  ShotView shotView;
  shotView.now = engine.GetTime().time;
  if (camera) {
    eye = camera->Position();
    forward = camera->Forward();
    up = camera->Up();
    right = camera->Right();
    if (playerView) AddViewWeapon(engine, *camera, shotView);
  }
  shotView.eye = eye;
  shotSprites_.clear();
  BuildShotSprites(engine.Find<ShotTrace>(), shotView, shotSprites_);
  for (const ShotSprite& s : shotSprites_) {
    if (s.kind == ShotSpriteKind::Tracer) ++stats_.tracers;
    if (s.kind == ShotSpriteKind::Flash) ++stats_.flashes;
  }
  // The world is left-handed (+Z forward); GL looks down -Z, so the view mirrors z.
  glm::vec3 e(eye.x, eye.y, eye.z), f(forward.x, forward.y, forward.z), u(up.x, up.y, up.z);
  glm::mat4 mirror = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  glm::mat4 view = glm::lookAt(e * glm::vec3(1, 1, -1), (e + f) * glm::vec3(1, 1, -1), u * glm::vec3(1, 1, -1)) * mirror;
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 16.0f / 9.0f;
  glm::mat4 proj = glm::perspective(glm::radians(fov), aspect, 0.05f, 600.0f);
  glm::mat4 viewProj = proj * view;

  glClearColor(palette.fog.r, palette.fog.g, palette.fog.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // the mirrored view turns the winding around; boxes are closed anyway

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glUseProgram(skyProgram_);
  glm::mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3f(glGetUniformLocation(skyProgram_, "uTop"), palette.skyTop.r, palette.skyTop.g, palette.skyTop.b);
  glUniform3f(glGetUniformLocation(skyProgram_, "uHorizon"), palette.skyHorizon.r, palette.skyHorizon.g,
              palette.skyHorizon.b);
  glUniform3f(glGetUniformLocation(skyProgram_, "uGround"), palette.fog.r, palette.fog.g, palette.fog.b);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);

  glUseProgram(litProgram_);
  glUniformMatrix4fv(glGetUniformLocation(litProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glm::vec3 sun = glm::normalize(glm::vec3(0.4f, 0.85f, -0.3f));
  glUniform3f(glGetUniformLocation(litProgram_, "uSun"), sun.x, sun.y, sun.z);
  glUniform3f(glGetUniformLocation(litProgram_, "uEye"), eye.x, eye.y, eye.z);
  glUniform3f(glGetUniformLocation(litProgram_, "uFog"), palette.fog.r, palette.fog.g, palette.fog.b);
  glUniform1f(glGetUniformLocation(litProgram_, "uFogDensity"), palette.fogDensity);
  glUniform3f(glGetUniformLocation(litProgram_, "uSkyTop"), palette.skyTop.r, palette.skyTop.g, palette.skyTop.b);
  DrawInstances(cube_, cubes_);
  DrawInstances(wedge_, wedges_);
  DrawInstances(cylinder_, cylinders_);
  DrawInstances(sphere_, spheres_);
  if (levelVertices_ > 0) {
    // World-space triangles: the model matrix attributes are off, so their constant values
    // (the identity) are used.
    glBindVertexArray(levelVao_);
    glVertexAttrib4f(2, 1, 0, 0, 0);
    glVertexAttrib4f(3, 0, 1, 0, 0);
    glVertexAttrib4f(4, 0, 0, 1, 0);
    glVertexAttrib4f(5, 0, 0, 0, 1);
    glDrawArrays(GL_TRIANGLES, 0, levelVertices_);
  }
  glBindVertexArray(0);
  shots_.Draw(shotSprites_, glm::value_ptr(viewProj), eye, right, up);
  glDisable(GL_DEPTH_TEST);
  stats_.instances = cubes_.size() + wedges_.size() + cylinders_.size() + spheres_.size();
  stats_.meshTriangles = static_cast<size_t>(levelVertices_ / 3);
}

}  // namespace outpost::render
