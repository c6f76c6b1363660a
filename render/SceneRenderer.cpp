/*
 * Draws the 3D world of one frame: level geometry, figures, loose objects, particles, the
 * first-person weapon, decals, shot effects and sky. Draw first sets up the view and the light's
 * box, then lets the Add methods and Put cull and queue instances, uploads them, and runs the
 * shadow pass, the lit pass, the sky and the blended sprites. Level geometry takes another path:
 * RefreshGeometry bakes it into world-space vertices when the scene changes, grouped in squares
 * that are culled whole. Both paths share the lit shaders. All of it needs the GL context to be
 * current.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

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
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "render/ViewWeapon.h"

namespace outpost::render {

namespace {

// Per-instance: the model matrix, a colour and four numbers (texture layer; metres a texture
// tile covers, negative when mapped on the part itself rather than by world position; the
// rim light's tint; the height over which a piece darkens towards its foot).
// Every mesh is flat-shaded (MeshLibrary.h) and the sun is a direction, so the light of a face
// is the same at each of its pixels: the sun and the sky and ground light are worked out per
// vertex and only the texture, the shadow, the foot shading and the fog per pixel. What is the
// same over a face (its colour, its surface's layer, its sun and ambient light) is passed flat:
// a software rasteriser then spends nothing a pixel on carrying it across the face.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aParams;
layout(location = 8) in vec2 aUv;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uRim[6];
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
#if SHADOWS
uniform mat4 uShadow;
out vec3 vShadow;
#endif
out vec3 vToEye;
flat out vec3 vColor;
out vec2 vUv;
flat out float vLayer;
flat out vec3 vAmbient;
flat out vec3 vSun;
out vec3 vRim;
out float vBase;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPos, 1.0);
  // Scaled unevenly but never sheared: dividing by the squared scale keeps normals square
  // to the faces without an inverse.
  vec3 s2 = max(vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz)), vec3(1e-10));
  vec3 n = normalize(mat3(model) * (aNormal / s2));
  vec3 toEye = uEye - world.xyz;
  float dist = max(length(toEye), 1e-4);
  float facing = dot(n, toEye) / dist;
  // Level meshes may be single planes: light the side that faces the eye.
  if (facing < 0.0) { n = -n; facing = -facing; }
  vToEye = toEye;
  vColor = aColor.rgb;
  // Texture coordinates from position: the face's main axis picks the plane, so a wall of
  // any size tiles at its surface's own scale. Baked triangles (no tile size) bring theirs,
  // and their foot shading, worked out the same way.
  vLayer = aParams.x;
  if (aParams.y == 0.0) {
    vUv = aUv;
    vBase = aParams.w;
  } else {
    bool onPart = aParams.y < 0.0;
    vec3 p = onPart ? aPos * sqrt(s2) : world.xyz;
    vec3 a = abs(onPart ? aNormal : n);
    vec2 uv = (a.x >= a.y && a.x >= a.z) ? vec2(p.z, -p.y) : ((a.y >= a.z) ? p.xz : vec2(p.x, -p.y));
    vUv = uv / abs(aParams.y);
    vBase = aParams.w > 0.0 ? (aPos.y + 0.5) * sqrt(s2.y) / aParams.w : 1.0;
  }
  vAmbient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vSun = uSunColor * max(dot(n, uToSun), 0.0);
  // The rim grows with distance: far away a figure is mostly its bright outline.
  int rim = int(aParams.z + 0.5);
  float far = clamp((dist - 8.0) / 30.0, 0.0, 1.0);
  float edge = 1.0 - facing;
  vRim = rim > 0 ? uRim[rim] * (0.8 + 1.2 * far) * edge * edge * edge : vec3(0.0);
#if SHADOWS
  vShadow = (uShadow * world).xyz;
#endif
  gl_Position = uViewProj * world;
}
)";

// With a mask of 1 a mid-grey texel of 0.5 times twice the piece's colour gives that colour back
// unchanged; with 0 the texel's own colour stands. The shadow fades out between 0.44 and 0.5 from
// the map's centre, so the end of the map shows no hard line. Fog uses the squared distance
// directly and needs no square root: at a density of 0.01 and 100 m, exp(-1), about 37% of the
// surface's colour, is left.
const char* kLitFragment = R"(
precision highp float;
precision mediump sampler2DArray;
in vec3 vToEye;
flat in vec3 vColor;
in vec2 vUv;
flat in float vLayer;
flat in vec3 vAmbient;
flat in vec3 vSun;
in vec3 vRim;
in float vBase;
#if SHADOWS
precision mediump sampler2DShadow;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
uniform sampler2DArray uSurfaces;
uniform vec3 uFog;
uniform float uFogDensity;
out vec4 outColor;
void main() {
  vec4 tex = texture(uSurfaces, vec3(vUv, vLayer));
  // Alpha is the texture's tint mask: detail around mid grey times the piece's colour, or
  // the texel's own colour.
  vec3 albedo = tex.rgb * mix(vec3(1.0), vColor * 2.0, tex.a);
  vec3 sun = vSun;
#if SHADOWS
  // One filtered lookup: the comparison is already a 2x2 blend, so the edge is soft (a
  // second lookup a texel apart cost a tenth of the frame on a software rasteriser).
  vec3 c = vShadow;
  float open = texture(uShadowMap, c);
  vec2 edge = abs(c.xy - 0.5);
  float inside = 1.0 - smoothstep(0.44, 0.5, max(edge.x, edge.y));
  sun *= mix(1.0, open, inside);
#endif
  float base = mix(0.6, 1.0, clamp(vBase, 0.0, 1.0));
  vec3 shaded = albedo * (vAmbient * base + sun) + vRim;
  float fd = uFogDensity * uFogDensity * dot(vToEye, vToEye);
  outColor = vec4(mix(shaded, uFog, 1.0 - exp(-fd)), 1.0);
}
)";

// The attribute locations are those of the lit shader, so the same vertex arrays serve the shadow
// pass for both instances and baked squares. Here uViewProj is given the light's matrix, not the
// camera's.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0));
}
)";

// Nothing is written by hand: the depth of each fragment is stored by the fixed part of the
// pipeline, and that is all the shadow map holds.
const char* kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// Drawn after the geometry at the far plane: only the pixels nothing covers are shaded. The
// way from the eye to the far plane is linear across the screen, so it is worked out at the
// corners and only normalised per pixel; powers are a few multiplications.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uEye;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = far.xyz / far.w - uEye;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
precision highp float;
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
  vec3 dir = normalize(vDir);
  vec3 sky = dir.y > 0.0 ? mix(uHorizon, uTop, sqrt(dir.y)) : mix(uHorizon, uGround, min(-dir.y * 4.0, 1.0));
  float s = max(dot(dir, uToSun), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
  sky += uSunColor * (smoothstep(0.9990, 0.9998, s) * 3.0 + s8 * s2 * 0.22);
  outColor = vec4(sky, 1.0);
}
)";

// Decals and puffs: textured quads from the effects atlas, tinted, alpha-blended or added.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uFog;
uniform float uFogDensity;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
  vUv = aUv;
  vColor = aColor;
  float d = length(uEye - aPos);
  vFog = clamp(1.0 - exp(-uFogDensity * uFogDensity * d * d), 0.0, 1.0);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// uAdditive has to agree with the blend function DrawSprites has set. When light is added, mixing
// in the fog's colour would brighten the picture by it, so the sprite's alpha is lowered instead.
const char* kSpriteFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform sampler2D uEffects;
uniform vec3 uFog;
uniform int uAdditive;
out vec4 outColor;
void main() {
  vec4 t = texture(uEffects, vUv);
  vec4 c = vec4(t.rgb * vColor.rgb, t.a * vColor.a);
  // Added light fades with the fog; a covering mark takes the fog's colour.
  if (uAdditive == 1) c.a *= 1.0 - vFog; else c.rgb = mix(c.rgb, uFog, vFog);
  outColor = c;
}
)";

// The macro is defined in both cases because the sources test it with #if, and GLSL ES does not
// take an undefined name there as 0.
std::string WithShadows(const char* body, bool on) { return std::string(on ? "#define SHADOWS 1\n" : "#define SHADOWS 0\n") + body; }

// Scales first, then turns, then moves. The first three columns therefore have the sizes as their
// lengths and the fourth is the position, which Bake and Put both read back from the matrix.
glm::mat4 ToGlm(Vec3 p, Quat q, Vec3 s) {
  glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(p.x, p.y, p.z));
  // glm's quaternion constructor takes w first.
  m *= glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  return glm::scale(m, glm::vec3(s.x, s.y, s.z));
}

// A baked vertex, in world space: position, normal, colour, then the layer, 0 (no tile size:
// the texture coordinates are given), the rim tint and the foot shading, then the texture
// coordinates.
constexpr int kBakedFloats = 16;

// Texture coordinates from a position on a face: its main axis picks the plane (the lit
// shader's rule for instances).
glm::vec2 PlanarUv(glm::vec3 p, glm::vec3 n, float tile) {
  // On a tie x wins over y and y over z, as in the shader; a different order would make baked and
  // instanced pieces disagree on slanted faces. A floor point at x = 6, z = 4 with a 2 m tile gets
  // (3, 2). The sign of the tile only selects the mapping, so it is dropped before dividing.
  glm::vec3 a = glm::abs(n);
  glm::vec2 uv = (a.x >= a.y && a.x >= a.z) ? glm::vec2(p.z, -p.y) : (a.y >= a.z ? glm::vec2(p.x, p.z) : glm::vec2(p.x, -p.y));
  return uv / std::fabs(tile);
}

// Appends the triangles of `mesh` placed by `m`. `tile` as an instance's: metres a texture
// repeat covers, negative when mapped on the part rather than by world position.
void Bake(const MeshData& md, MeshId mesh, const glm::mat4& m, Color c, Surface s, float tile, RimTint rim,
          float baseShade, std::vector<float>& out) {
  const MeshRange& r = md.ranges[static_cast<int>(mesh)];
  // The column lengths give back the size the matrix was built from; this holds because the matrix
  // has no shear.
  glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
  glm::mat3 turn(m);
  // A column is the turned axis times its size, so dividing by the squared size leaves the axis
  // divided by the size, which is the inverse transpose a normal needs. The 1e-10 floor keeps a
  // piece of zero thickness from dividing by zero.
  glm::mat3 normals(turn[0] / std::max(scale.x * scale.x, 1e-10f), turn[1] / std::max(scale.y * scale.y, 1e-10f),
                    turn[2] / std::max(scale.z * scale.z, 1e-10f));
  // PlanarUv divides by the tile, so 0 cannot go through.
  if (tile == 0) tile = 1;
  const float layer = static_cast<float>(static_cast<int>(s)), tint = static_cast<float>(static_cast<int>(rim));
  // The vector is grown once for the whole mesh and then filled through a pointer. The pointer is
  // taken after the resize, which may move the storage.
  size_t at = out.size();
  out.resize(at + static_cast<size_t>(r.indexCount) * kBakedFloats);
  float* o = out.data() + at;
  for (uint32_t i = r.firstIndex; i < r.firstIndex + r.indexCount; ++i) {
    const MeshVertex& v = md.vertices[md.indices[i]];
    glm::vec3 local(v.x, v.y, v.z), ln(v.nx, v.ny, v.nz);
    glm::vec3 w = glm::vec3(m * glm::vec4(local, 1.0f));
    glm::vec3 n = glm::normalize(normals * ln);
    glm::vec2 uv = tile < 0 ? PlanarUv(local * scale, ln, tile) : PlanarUv(w, n, tile);
    // The library's meshes are taken to have their foot at y = -0.5. For a box 3 m high with a
    // baseShade of 1.2 the value runs from 0 at the foot to 2.5 at the top; the fragment shader
    // clamps it, so full light is reached 1.2 m up.
    float base = baseShade > 0 ? (v.y + 0.5f) * scale.y / baseShade : 1.0f;
    // The 0 after the layer is the mark by which the lit shader takes the texture coordinates and
    // the foot shading from the vertex instead of working them out.
    const float f[kBakedFloats] = {w.x, w.y, w.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, layer, 0, tint, base, uv.x, uv.y};
    std::copy(f, f + kBakedFloats, o);
    o += kBakedFloats;
  }
}

// A VAO over a buffer of baked vertices; the model matrix attributes stay off (their constant
// values are set to the identity before each draw).
void BakedLayout(GLuint vao, GLuint vbo) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLsizei stride = kBakedFloats * sizeof(float);
  auto attrib = [&](GLuint index, GLint size, int offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
  };
  // The offsets count floats and follow the order in which Bake and RefreshGeometry write a
  // vertex: position at 0, normal at 3, colour at 6, the four numbers at 10, texture coordinates
  // at 14. A change to one of the three places needs the same change in the others and in
  // kBakedFloats.
  attrib(0, 3, 0);
  attrib(1, 3, 3);
  attrib(6, 4, 6);
  attrib(7, 4, 10);
  attrib(8, 2, 14);
  glBindVertexArray(0);
}

// Gathers the active objects, parents before children. An inactive object or a widget ends its
// whole branch, so nothing below it is looked at. The list holds plain pointers and is rebuilt by
// each Draw.
void Collect(const Entity& e, std::vector<const Entity*>& out) {
  if (!e.ActiveInHierarchy()) return;
  if (e.GetComponent<Canvas>() || e.GetComponent<UiRect>()) return;  // widgets are the UI pass's
  out.push_back(&e);
  for (auto& c : e.Children()) Collect(*c, out);
}

MeshId MeshOfSolid(SolidMesh m) {
  return m == SolidMesh::Cylinder ? MeshId::Cylinder : m == SolidMesh::Sphere ? MeshId::Sphere : MeshId::Cube;
}

Surface SurfaceOfLook(ObjectLook look) {
  switch (look) {
    case ObjectLook::Barrel: return Surface::Metal;
    case ObjectLook::Crate: return Surface::Wood;
    case ObjectLook::Plain: return Surface::Concrete;
    default: return Surface::Plain;
  }
}

// The rim tint that is no side's: warm white.
constexpr Color kWarmRim{0.55f, 0.5f, 0.42f, 1};

bool IsSmokePickup(const Entity* e) { return e && e->Tag() == "SmokeGrenade"; }

}  // namespace

// The planes point inwards and have unit length, so each left side is a distance in metres. A
// sphere with its centre 2 m behind a plane is out with a radius of 1.5 and kept with 2.5. Near a
// corner of the view a sphere may be kept although it is out of sight, which only costs its
// drawing.
bool SceneRenderer::Frustum::Sees(const glm::vec3& c, float r) const {
  for (const glm::vec4& p : planes)
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
  return true;
}

SceneRenderer::SceneRenderer() {
  litProgram_ = BuildProgram("lit", WithShadows(kLitVertex, false), WithShadows(kLitFragment, false));
  litShadowProgram_ = BuildProgram("lit with shadows", WithShadows(kLitVertex, true), WithShadows(kLitFragment, true));
  depthProgram_ = BuildProgram("shadow depth", kDepthVertex, kDepthFragment);
  skyProgram_ = BuildProgram("sky", kSkyVertex, kSkyFragment);
  spriteProgram_ = BuildProgram("sprites", kSpriteVertex, kSpriteFragment);
  // The sky takes its corners from gl_VertexID and has no buffers, but a core profile still wants
  // a vertex array bound to draw.
  glGenVertexArrays(1, &skyVao_);

  meshData_ = BuildMeshLibrary();
  const MeshData& data = meshData_;
  // Put needs the radius and DrawInstances the index range of each mesh, so the ranges are copied
  // here; the full data stays in meshData_ for Bake.
  for (int i = 0; i < kMeshCount; ++i) meshes_[i] = data.ranges[i];
  glGenVertexArrays(1, &meshVao_);
  glGenBuffers(1, &meshVbo_);
  glGenBuffers(1, &meshIbo_);
  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &batchVbo_);
  // One batch for each pair of surface and mesh, at surface * kMeshCount + mesh. Put writes by
  // that index and DrawBatches gets the mesh back as the remainder.
  batches_.resize(static_cast<size_t>(kSurfaceCount) * kMeshCount);
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Locations 2 to 7 are the model matrix's four columns, the colour and the four numbers, and a
  // divisor of 1 moves them on once an instance. Their pointers are not set here: DrawInstances
  // sets them before each draw, since they depend on the batch's place in the buffer.
  for (int i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribDivisor(2 + i, 1);
  }
  // The vertex array remembers its element buffer, so it is unbound before other buffers and
  // arrays are set up.
  glBindVertexArray(0);

  glGenVertexArrays(1, &staticVao_);
  glGenBuffers(1, &staticVbo_);
  BakedLayout(staticVao_, staticVbo_);

  glGenVertexArrays(1, &spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  // Nine floats a vertex: position, texture coordinates, colour. DrawSprites writes them in this
  // order and divides by 9 to count vertices.
  const GLsizei sstride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sstride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sstride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sstride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

// Frees the buffers, arrays and programs made in the constructor, so the context must still be
// there when the renderer goes. Names that are 0 were not created and are passed over.
SceneRenderer::~SceneRenderer() {
  for (GLuint b : {meshVbo_, meshIbo_, instanceVbo_, batchVbo_, staticVbo_, spriteVbo_})
    if (b) glDeleteBuffers(1, &b);
  for (GLuint a : {meshVao_, skyVao_, staticVao_, spriteVao_})
    if (a) glDeleteVertexArrays(1, &a);
  for (GLuint p : {litProgram_, litShadowProgram_, depthProgram_, skyProgram_, spriteProgram_})
    if (p) glDeleteProgram(p);
}

void SceneRenderer::RefreshGeometry(Engine& engine) {
  Scene* scene = engine.Scenes().ActiveScene();
  std::string name = scene ? scene->Name() : std::string();
  // The name is compared as well as the pointer, because a new scene can be allocated at the
  // address of one already freed.
  if (scene == geometryScene_ && name == geometrySceneName_) return;
  geometryScene_ = scene;
  geometrySceneName_ = name;
  pieces_.clear();
  // Old marks lie on surfaces of the scene that has gone.
  decals_.Reset();
  if (scene) pieces_ = ReadGeometry(scene->Section("geometry"), PaletteFor(name));
  // Pieces by the 16 m square their centre stands in; each square's casters first, then its
  // floors. A floor slab at ground level (the ground, a road, a pavement) only ever shades
  // itself: left out of the shadow map, which then covers what stands on it.
  constexpr float kCell = 16.0f;
  struct Entry {
    int64_t key;
    bool floor;
    size_t piece;
  };
  std::vector<Entry> entries;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const GeometryPiece& p = pieces_[i];
    if (p.shape == Shape::Mesh && !p.mesh) continue;
    // A slab 40 by 40 m and 0.2 m thick centred at y = 0 has its top at 0.1 and is a floor, since
    // 0.8 is below 40. A 1 m crate standing on the ground has its top at 1 and stays a caster.
    bool floor = p.shape == Shape::Box && p.position.y + p.size.y * 0.5f < 0.5f &&
                 p.size.y * 4 < std::min(p.size.x, p.size.z);
    // Rounding down, not towards zero, keeps the squares equal around the origin: x = -3 falls in
    // square -1 and x = 3 in square 0. The key holds cx in its upper half and cz in its lower,
    // masked so that a negative cz does not spill upwards.
    auto cx = static_cast<int64_t>(std::floor(p.position.x / kCell)), cz = static_cast<int64_t>(std::floor(p.position.z / kCell));
    entries.push_back({(cx << 32) ^ (cz & 0xffffffff), floor, i});
  }
  // Sorting makes each square one run and puts its casters at the front, which lets the shadow
  // pass draw a prefix of the run. The stable sort keeps pieces of the same kind in the order they
  // were read.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : !a.floor && b.floor; });
  cells_.clear();
  levelTriangles_ = 0;
  std::vector<float> vertices;
  for (size_t e = 0; e < entries.size();) {
    Cell cell;
    cell.first = static_cast<GLint>(vertices.size() / kBakedFloats);
    glm::vec3 lo(1e30f), hi(-1e30f);
    size_t end = e;
    // Takes in the pieces with the same key; end then marks where the next square begins.
    for (; end < entries.size() && entries[end].key == entries[e].key; ++end) {
      const GeometryPiece& p = pieces_[entries[end].piece];
      size_t before = vertices.size();
      float tile = SurfaceTileMetres(p.surface);
      if (p.shape == Shape::Mesh) {
        const TriangleMesh& m = *p.mesh;
        const float layer = static_cast<float>(static_cast<int>(p.surface));
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
          uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
          // A triangle that points past the mesh's vertices is left out, so bad level data cannot
          // read outside the array.
          if (i0 >= m.vertices.size() || i1 >= m.vertices.size() || i2 >= m.vertices.size()) continue;
          Vec3 a = p.position + p.rotation * m.vertices[i0], b = p.position + p.rotation * m.vertices[i1],
               c = p.position + p.rotation * m.vertices[i2];
          // One normal for the triangle, taken from its winding. Should it point away from the
          // eye, the lit shader turns it round.
          Vec3 n = Normalized(Cross(b - a, c - a));
          for (Vec3 q : {a, b, c}) {
            glm::vec2 uv = PlanarUv({q.x, q.y, q.z}, {n.x, n.y, n.z}, tile);
            // Must match the layout Bake writes. The numbers after the layer mean given texture
            // coordinates, no rim light and no darkening at the foot.
            vertices.insert(vertices.end(), {q.x, q.y, q.z, n.x, n.y, n.z, p.color.r, p.color.g, p.color.b, p.color.a,
                                             layer, 0, 0, 1, uv.x, uv.y});
          }
          ++levelTriangles_;
        }
      } else {
        // A wall 3 m high centred at y = 1.5 has its bottom at 0 and gets the 1.2 m shade. A kerb
        // 0.2 m high, or a box on an upper storey, gets 0, which Bake takes as unshaded.
        float bottom = p.position.y - p.size.y * 0.5f;
        // Each box darkens towards its foot when it stands on the ground.
        float shade = std::fabs(bottom) < 0.15f && p.size.y > 0.3f ? 1.2f : 0.0f;
        Bake(meshData_, p.shape == Shape::Wedge ? MeshId::Wedge : MeshId::Cube, ToGlm(p.position, p.rotation, p.size),
             p.color, p.surface, tile, RimTint::None, shade, vertices);
      }
      // Only the vertices this piece has just added are visited, to widen the square's bounds.
      // They can reach outside the 16 m square, since a piece belongs to the square of its centre
      // alone.
      for (size_t v = before; v < vertices.size(); v += kBakedFloats) {
        glm::vec3 q(vertices[v], vertices[v + 1], vertices[v + 2]);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
      }
      ++cell.pieces;
      if (!entries[end].floor) {
        ++cell.casterPieces;
        // Set again after each caster. As floors come last, the final value is the length of the
        // square's caster prefix.
        cell.casterVertices = static_cast<GLsizei>(vertices.size() / kBakedFloats) - cell.first;
      }
    }
    cell.vertices = static_cast<GLsizei>(vertices.size() / kBakedFloats) - cell.first;
    // A square whose triangles were all skipped still has its starting bounds of 1e30 and is not
    // kept.
    if (cell.vertices > 0) {
      cell.centre = (lo + hi) * 0.5f;
      cell.radius = glm::length(hi - lo) * 0.5f;
      cells_.push_back(cell);
    }
    e = end;
  }
  glBindBuffer(GL_ARRAY_BUFFER, staticVbo_);
  // Uploaded even when empty, so that the last scene's vertices are replaced. The data changes
  // only with the scene, hence the static hint.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.empty() ? nullptr : vertices.data(), GL_STATIC_DRAW);
}

bool SceneRenderer::ShadowSees(const glm::vec3& c, float r) const {
  // The result is not divided by w, which fits a parallel light projection. The sphere's radius is
  // brought into the same units: if the map covered 80 m, a radius of 4 m would widen the limits
  // by 0.1.
  glm::vec4 p = lightViewProj_ * glm::vec4(c, 1.0f);
  // The map's box is 2 units across in clip space for kCoverage metres.
  float margin = r * 2.0f / ShadowMap::kCoverage;
  return std::fabs(p.x) <= 1 + margin && std::fabs(p.y) <= 1 + margin && p.z >= -1 - margin && p.z <= 1 + margin;
}

// The way into the batches for moving things. The two flags say which passes the caller wants;
// culling can only clear them. It reads frustum_, eye_, shadowPass_ and lightViewProj_, so Draw
// must have set these for the frame first.
void SceneRenderer::Put(MeshId mesh, const glm::mat4& m, Color c, Surface s, float tile, RimTint rim, float baseShade,
                        bool view, bool shadow) {
  glm::vec3 centre(m[3]);
  // The longest column is used, so the sphere still encloses a part with uneven sizes: a part of 1
  // by 3 by 0.5 multiplies the mesh's radius by 3.
  float scale = std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                    glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
  float radius = meshes_[static_cast<int>(mesh)].radius * scale;
  if (view) view = frustum_.Sees(centre, radius);
  if (shadow) shadow = shadowPass_ && ShadowSees(centre, radius);
  if (!view && !shadow) return;
  int si = static_cast<int>(s);
  // A surface outside the table would index past batches_, so it is drawn as Plain.
  if (si < 0 || si >= kSurfaceCount) si = static_cast<int>(Surface::Plain);
  Keyed k;
  const float* f = glm::value_ptr(m);
  std::copy(f, f + 16, k.instance.model);
  k.instance.color[0] = c.r;
  k.instance.color[1] = c.g;
  k.instance.color[2] = c.b;
  k.instance.color[3] = c.a;
  // A tile size of 0 would mean the texture coordinates come with the vertices (baked).
  k.instance.params[0] = static_cast<float>(si);
  k.instance.params[1] = tile == 0 ? 1.0f : tile;
  k.instance.params[2] = static_cast<float>(static_cast<int>(rim));
  k.instance.params[3] = baseShade;
  glm::vec3 d = centre - eye_;
  // The squared distance sorts the same way as the distance and saves a root. UploadBatches
  // squares its band limits to match.
  k.key = glm::dot(d, d);
  Batch& b = batches_[static_cast<size_t>(si) * kMeshCount + static_cast<size_t>(mesh)];
  if (shadow) b.shadow.push_back(k);
  if (view) b.view.push_back(k);
  if (view) ++movingParts_;
  if (shadow) ++movingCasters_;
}

void SceneRenderer::PutParts(const std::vector<ModelPart>& parts, const glm::mat4& frame, RimTint rim, bool view,
                             bool shadow) {
  for (const ModelPart& p : parts) {
    // Places the part within its model first, then the model in the world.
    glm::mat4 m = frame * ToGlm(p.position, p.rotation, p.size);
    // Parts carry their texture with them: mapped on the part, a fabric weave 0.3 m a tile.
    float tile = -SurfaceTileMetres(p.surface) * 0.5f;
    Put(p.mesh, m, p.color, p.surface, tile, rim, 0, view, shadow);
  }
}

// Works out the pose of the weapon in the player's hands from the holder's state, the clock and
// the shot trace, queues its parts in weapon_, and hands the player's id and muzzle to the shot
// effects. The motion memory in motion_ turns states such as reloading into start times, from
// which each movement's progress from 0 to 1 is computed.
void SceneRenderer::AddViewWeapon(Engine& engine, const Entity& camera, float fov, ShotView& shots) {
  const WeaponHolder* holder = camera.GetComponentInParent<WeaponHolder>();
  const WeaponDefinition* def = holder ? holder->CurrentDefinition() : nullptr;
  // A holder without a current weapon shows empty hands and leaves the player's fields of shots
  // untouched. A camera with no holder at all goes on with the default rifle named below.
  if (holder && !def) return;  // nothing drawn yet
  const double now = engine.GetTime().time;
  const uint64_t frame = engine.GetTime().frameCount;
  SettingsStore& store = engine.Store();
  std::string name = def ? def->name : std::string("4AssaultRifle");
  WeaponModelId model = WeaponModelForName(name, store.GetInt("EW", -1));
  const WeaponModel& weapon = WeaponModelOf(model);
  uint64_t playerId = holder && holder->GetEntity() ? holder->GetEntity()->Id() : 0;

  ViewMotion& m = motion_;
  // The frame can be drawn more than once for one engine frame; the memory moves on only the first
  // time, or the sway would run too fast.
  if (m.frame != frame) {
    float dt = m.frame == ~0ull ? 0.0f : static_cast<float>(now - m.time);
    // The negated test also catches a value that is not a number. A negative step, or a pause of
    // more than half a second, counts as no time, so the sway does not jump after a stall.
    if (!(dt >= 0) || dt > 0.5f) dt = 0;
    m.frame = frame;
    m.time = now;
    if (name != m.weapon) {
      m.weapon = name;
      m.drawnAt = now;
    }
    bool reloading = holder && holder->IsReloading();
    // Only the change from not reloading to reloading sets the start; setting it every frame would
    // hold the progress at 0.
    if (reloading && !m.reloading) m.reloadAt = now;
    m.reloading = reloading;
    bool throwing = holder && holder->IsThrowing();
    if (throwing && !m.throwing) m.throwAt = now;
    m.throwing = throwing;
    int shotsFired = holder ? holder->ShotsFired() : 0;
    // A melee weapon shows its use as a swing, seen by the shot count having changed. A negative
    // remembered count means there is nothing to compare with yet.
    if (m.shots >= 0 && shotsFired != m.shots && def && def->kind == WeaponKind::Melee) m.swingAt = now;
    m.shots = shotsFired;
    // Walking sway from how fast the eye moves over the ground.
    Vec3 eye = camera.Position();
    // Height is left out, so jumping and falling do not sway the weapon. A speed above 20 m/s is
    // taken as a jump to another place and counts as standing still.
    Vec3 step = eye - m.lastEye;
    m.lastEye = eye;
    float speed = dt > 0 ? std::sqrt(step.x * step.x + step.z * step.z) / dt : 0;
    if (!std::isfinite(speed) || speed > 20) speed = 0;
    // The phase wraps after eight full turns, which keeps the number small enough for a float to
    // stay exact. At 6 m/s and 60 frames a second it grows by 0.22 a frame.
    m.bobPhase = std::fmod(m.bobPhase + speed * dt * 2.2f, 6.2831853f * 8);
    float want = Clamp01(speed / 6.0f);
    // Eases towards the wanted sway, closing about 13% of the gap in a frame at 60 a second. The
    // clamp stops a step longer than 1/8 s from overshooting.
    m.bobAmount += (want - m.bobAmount) * Clamp01(dt * 8);
  }
  ViewWeaponState s;
  s.model = model;
  // Walks the trace from its newest record back and stops at the player's latest shot. The kick
  // starts at 1 and falls to 0 over kKickSeconds.
  if (const ShotTrace* trace = engine.Find<ShotTrace>(); trace && playerId)
    for (size_t i = trace->Size(); i-- > 0;)
      if (trace->At(i).shooterId == playerId) {
        double age = now - trace->At(i).time;
        if (age >= 0 && age < kKickSeconds) s.kick = 1 - static_cast<float>(age / kKickSeconds);
        if (age >= 0 && age < 0.15 && model == WeaponModelId::Gatling) m.spin += 0.6f;
        break;
      }
  // Definitions with no usable time get a default, which also keeps the division below away from
  // zero.
  float reloadTime = def && def->reloadTime > 0.1f ? def->reloadTime : 1.5f;
  if (m.reloading) s.reload = Clamp01(static_cast<float>((now - m.reloadAt) / reloadTime));
  float equipTime = def && def->equipTime > 0.05f ? def->equipTime : 0.3f;
  s.equip = Clamp01(static_cast<float>((now - m.drawnAt) / equipTime));
  if (now - m.swingAt < 0.35) s.swing = static_cast<float>((now - m.swingAt) / 0.35);
  // Placed after the melee swing because both use the same field: a throw in progress replaces it.
  if (m.throwing) s.swing = Clamp01(static_cast<float>((now - m.throwAt) / 0.6));
  s.bobPhase = m.bobPhase;
  s.bobAmount = m.bobAmount;
  // Zooming in narrows the field of view and raises the weapon to the eye: nothing happens down to
  // 92% of the normal field, halfway is at 77%, and the aim is full at 62%.
  s.aim = Clamp01((kFieldOfView * 0.92f - fov) / (kFieldOfView * 0.3f));
  s.spin = m.spin;
  int hero = store.GetInt("Equiped", 0);
  // A stored number outside the heroes falls back to the first one.
  s.sleeves = HeroKind(hero >= 0 && hero < kHeroCount ? hero : 0);

  parts_.clear();
  Vec3 muzzle = BuildViewWeapon(s, parts_);
  // The weapon is built in the camera's space, but the lit shader works in world space for its
  // light and fog, so each part goes through the camera's placement.
  glm::mat4 cam = ToGlm(camera.Position(), camera.Rotation(), Vec3::One());
  for (const ModelPart& p : parts_) {
    Keyed k;
    glm::mat4 mm = cam * ToGlm(p.position, p.rotation, p.size);
    const float* f = glm::value_ptr(mm);
    for (int i = 0; i < 16; ++i) k.instance.model[i] = f[i];
    k.instance.color[0] = p.color.r;
    k.instance.color[1] = p.color.g;
    k.instance.color[2] = p.color.b;
    k.instance.color[3] = 1;
    k.instance.params[0] = static_cast<float>(static_cast<int>(p.surface));
    k.instance.params[1] = -SurfaceTileMetres(p.surface) * 0.25f;
    k.instance.params[2] = 0;
    k.instance.params[3] = 0;
    k.key = glm::length(glm::vec3(p.position.x, p.position.y, p.position.z));
    // These parts skip Put: they are not culled, cast no shadow, and wait in their own lists
    // because they are drawn with a projection of their own.
    weapon_[static_cast<int>(p.mesh)].push_back(k);
  }
  shots.playerId = playerId;
  shots.hasPlayerMuzzle = true;
  shots.playerMuzzle = camera.Position() + camera.Rotation() * muzzle;
  (void)weapon;
}

// Poses every figure among the objects, notes the living ones as targets and queues the parts of
// those that the view or the shadow map can see. It also fills heldGuns_, which AddSolids reads,
// so it has to run first.
void SceneRenderer::AddFigures(Engine& engine, const std::vector<const Entity*>& objects, const Vec3& eye, ShotView& shots) {
  (void)shots;
  PosedFigure posed;
  for (const Entity* e : objects) {
    FigureKind kind = FigureKindOf(*e);
    if (kind == FigureKind::None) continue;
    // The bounding sphere sits 0.9 m above the feet with a radius of 1.4 m, both times the
    // figure's scale. A scale that is zero, negative or not finite counts as 1.
    Vec3 scale = e->LossyScale();
    float s = std::isfinite(scale.y) && scale.y > 0 ? scale.y : 1.0f;
    glm::vec3 centre(e->Position().x, e->Position().y + 0.9f * s, e->Position().z);
    float radius = 1.4f * s;
    bool view = frustum_.Sees(centre, radius);
    // Beyond the distance where a figure is drawn as boxes its shadow is a few pixels: the
    // shadow map leaves it out.
    bool shadow = shadowPass_ && DetailAt(Length(e->Position() - eye)) != Detail::Far && ShadowSees(centre, radius);
    ++stats_.figures;
    // Posed even when out of sight, so its memory (stride, blends) stays current.
    animator_.PoseFigure(engine, *e, kind, posed);
    // Comes before the visibility test, so a figure out of sight can still be matched with a shot.
    // At scale 1 a person is a cylinder 1.9 m high with a radius of 0.45 m.
    if (posed.deadProgress <= 0)
      targets_.push_back({posed.position, (posed.kind == CharacterKind::Hen ? 0.5f : 1.9f) * posed.scale, 0.45f * posed.scale});
    if (!view && !shadow) continue;
    glm::mat4 world = ToGlm(posed.position, posed.rotation, Vec3{posed.scale, posed.scale, posed.scale});
    parts_.clear();
    if (posed.kind == CharacterKind::Hen) {
      BuildHen(posed.henTime, posed.henWalking, posed.deadProgress, parts_);
      PutParts(parts_, world, RimTint::Warm, view, shadow);
      continue;
    }
    PersonLook look = LookOf(posed.kind, e->Id());
    // The accents of the two sides come from the stored palette and replace the look's own.
    if (posed.kind == CharacterKind::Enemy) look.accent = sides_.enemyAccent;
    if (posed.kind == CharacterKind::Companion) look.accent = sides_.companionAccent;
    float distance = Length(posed.position - eye);
    Detail detail = DetailAt(distance);
    BuildPerson(look, posed.bones, detail, parts_);
    if (posed.armed) {
      const WeaponModel& gun = WeaponModelOf(posed.gun);
      Vec3 magazine{};
      if (posed.magazineInHand) {
        // The magazine rides in the left hand, away from the gun.
        Vec3 well = posed.grip + posed.gunTurn * gun.magazineWell;
        // The offset from the magazine well to the hand is turned into the gun's own space, where
        // AddWeaponParts wants it; the conjugate undoes the gun's rotation.
        magazine = posed.gunTurn.Conjugate() * (posed.bones[BoneIndex(Bone::HandL)].position - well);
      }
      AddWeaponParts(gun, posed.grip, posed.gunTurn, 0, magazine, parts_);
      // Remembered by the gun object's id, so that once dropped it is drawn as the same model.
      if (posed.gunObject) heldGuns_[posed.gunObject->Id()] = posed.gun;
    }
    if (detail == Detail::Far) {
      // A few pixels tall: boxes only, and nothing thinner than a finger.
      std::erase_if(parts_, [](const ModelPart& p) { return std::max({p.size.x, p.size.y, p.size.z}) < 0.05f; });
      for (ModelPart& p : parts_) p.mesh = MeshId::Cube;
    }
    PutParts(parts_, world, look.rim, view, shadow);
  }
}

// Queues the solid objects of every loaded scene. The camera is handed to CollectSolids along with
// each root.
void SceneRenderer::AddSolids(Engine& engine, const Entity* camera) {
  solids_.clear();
  for (Scene* sc : engine.Scenes().LoadedScenes())
    for (auto& root : sc->Roots()) stats_.solids += CollectSolids(*root, camera, solids_);
  const Entity* lastGun = nullptr;
  for (const SolidPart& p : solids_) {
    if (p.look == ObjectLook::Gun && p.object) {
      // A dropped gun: its weapon's model where the object lies, once per object.
      if (p.object == lastGun) continue;
      // Skipping repeats works because the parts of one object follow each other in the list; only
      // the last gun is remembered.
      lastGun = p.object;
      auto it = heldGuns_.find(p.object->Id());
      // A gun that no figure has been seen holding gets its model from its object's name.
      WeaponModelId id = it != heldGuns_.end() ? it->second : WeaponModelForName(p.object->Name(), -1);
      parts_.clear();
      AddWeaponParts(WeaponModelOf(id), {}, {}, 0, {}, parts_);
      // The model stands at the object's own position and turn; the collected part's placement and
      // size are not used for guns.
      PutParts(parts_, ToGlm(p.object->Position(), p.object->Rotation(), Vec3::One()), RimTint::Pickup, true, true);
      continue;
    }
    Surface s = SurfaceOfLook(p.look);
    MeshId mesh = p.look == ObjectLook::Crate && p.mesh == SolidMesh::Cube ? MeshId::Bevel : MeshOfSolid(p.mesh);
    const RimTint rim = p.look == ObjectLook::Grenade && IsSmokePickup(p.object) ? RimTint::Pickup : RimTint::None;
    Put(mesh, ToGlm(p.position, p.rotation, p.size), p.color, s, -SurfaceTileMetres(s), rim, 0, true, true);
  }
}

// Sets the time of the hit marker when one of the player's new shots ends inside a living figure.
// It relies on targets_ from AddFigures and on the player's id from AddViewWeapon, so Draw calls
// it after both.
void SceneRenderer::WatchPlayerHits(const ShotTrace* trace, uint64_t playerId, double now) {
  if (!trace) return;
  // A trace that started again (a new engine) has smaller serials.
  if (trace->LastSerial() < shotsSeen_) shotsSeen_ = 0;
  for (size_t i = 0; i < trace->Size(); ++i) {
    const ShotRecord& shot = trace->At(i);
    // Serials up to shotsSeen_ were handled in an earlier call, so one shot cannot start the
    // marker twice.
    if (shot.serial <= shotsSeen_) continue;
    if (playerId == 0 || shot.shooterId != playerId || !shot.hit) continue;
    for (const Target& t : targets_) {
      float dx = shot.end.x - t.feet.x, dz = shot.end.z - t.feet.z, up = shot.end.y - t.feet.y;
      // Tests an upright cylinder with 0.1 m to spare above and below. With a radius of 0.45, a
      // shot ending 0.3 m from the axis and 1.2 m up counts, since 0.09 is within 0.2025.
      if (dx * dx + dz * dz <= t.radius * t.radius && up >= -0.1f && up <= t.height + 0.1f) {
        hitAt_ = now;
        break;
      }
    }
  }
  // Moved on only after the loop, which still compares against the old value.
  shotsSeen_ = trace->LastSerial();
}

// Writes to the program in use, so `program` must already be bound by glUseProgram. A name the
// program does not have gives location -1, which GL ignores; the variant without shadows can
// therefore share this method.
void SceneRenderer::SetLightUniforms(GLuint program, const Palette& palette, Vec3 eye) {
  Vec3 sun = Normalized(palette.toSun);
  glUniform3f(glGetUniformLocation(program, "uEye"), eye.x, eye.y, eye.z);
  glUniform3f(glGetUniformLocation(program, "uToSun"), sun.x, sun.y, sun.z);
  glUniform3f(glGetUniformLocation(program, "uSunColor"), palette.sun.r, palette.sun.g, palette.sun.b);
  glUniform3f(glGetUniformLocation(program, "uSkyAmbient"), palette.ambientSky.r, palette.ambientSky.g, palette.ambientSky.b);
  glUniform3f(glGetUniformLocation(program, "uGroundAmbient"), palette.ambientGround.r, palette.ambientGround.g,
              palette.ambientGround.b);
  glUniform3f(glGetUniformLocation(program, "uFog"), palette.fog.r, palette.fog.g, palette.fog.b);
  glUniform1f(glGetUniformLocation(program, "uFogDensity"), palette.fogDensity);
  // By RimTint: none, warm, then the palette's enemy, companion, boss and pickup.
  const Color tints[kRimTints] = {{0, 0, 0, 0}, kWarmRim, sides_.enemy, sides_.companion, sides_.boss, sides_.pickup};
  float rims[kRimTints][3];
  for (int i = 0; i < kRimTints; ++i) {
    rims[i][0] = tints[i].r;
    rims[i][1] = tints[i].g;
    rims[i][2] = tints[i].b;
  }
  // The order of the tints is the order of RimTint, because Put sends the enum's number and the
  // shader uses it as an index. The shader's array has six entries, so a new tint has to be added
  // there too.
  glUniform3fv(glGetUniformLocation(program, "uRim"), kRimTints, &rims[0][0]);
  // Texture units are fixed across the renderer: 0 for the surfaces, 1 for the shadow map and 2
  // for the effects atlas.
  glUniform1i(glGetUniformLocation(program, "uSurfaces"), 0);
  glUniform1i(glGetUniformLocation(program, "uShadowMap"), 1);
}

void SceneRenderer::DrawWeaponInView() {
  upload_.clear();
  size_t offsets[kMeshCount];
  for (int mi = 0; mi < kMeshCount; ++mi) {
    auto& list = weapon_[mi];
    // Near parts first, so the depth test can reject what lies behind them before it is shaded.
    std::sort(list.begin(), list.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    offsets[mi] = upload_.size();
    for (const Keyed& k : list) upload_.push_back(k.instance);
  }
  if (upload_.empty()) return;
  stats_.instances += upload_.size();
  glBindVertexArray(meshVao_);
  // DrawInstances points its attributes into whichever array buffer is bound, so the buffer has to
  // stay bound until the last of those calls.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data(), GL_STREAM_DRAW);
  for (int mi = 0; mi < kMeshCount; ++mi) DrawInstances(mi, offsets[mi], weapon_[mi].size());
  glBindVertexArray(0);
}

// Draws `count` copies of a mesh, starting at instance `first` of the buffer now bound. The caller
// binds meshVao_ and that buffer; an empty run costs no draw call.
void SceneRenderer::DrawInstances(int mesh, size_t first, size_t count) {
  if (count == 0 || mesh < 0 || mesh >= kMeshCount) return;
  // GL ES 3.0 has no base instance: the per-instance attributes start at `first` instead.
  const size_t base = first * sizeof(Instance);
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + static_cast<size_t>(i) * 16));
  // Byte offsets within an Instance: four matrix columns of 16 bytes, the colour at 64, the four
  // numbers at 80. They must follow any change to that struct.
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + 64));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + 80));
  const MeshRange& r = meshes_[mesh];
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(r.indexCount), GL_UNSIGNED_SHORT,
                          reinterpret_cast<void*>(static_cast<size_t>(r.firstIndex) * sizeof(uint16_t)),
                          static_cast<GLsizei>(count));
  ++stats_.drawCalls;
}

void SceneRenderer::UploadBatches() {
  // A piece both passes see is uploaded twice (80 bytes), so each pass's list is one run.
  upload_.clear();
  auto nearFirst = [](const Keyed& a, const Keyed& b) { return a.key < b.key; };
  for (Batch& b : batches_) {
    b.shadowFirst = upload_.size();
    for (const Keyed& k : b.shadow) upload_.push_back(k.instance);
    // Only the view's list is sorted. The shadow pass has no colour to shade, so its order does
    // not matter.
    std::sort(b.view.begin(), b.view.end(), nearFirst);
    b.viewFirst = upload_.size();
    // bandEnd holds, for each distance band, the index just past its last instance, counted from
    // viewFirst. With three bands ending at 10 m and 40 m, objects at 3, 12 and 50 m give 1, 2 and
    // 3. Bands that were never reached are closed at the list's end, so they come out empty.
    size_t band = 0;
    for (size_t i = 0; i < b.view.size(); ++i) {
      while (band < kBands - 1 && b.view[i].key >= kBandEnds[band] * kBandEnds[band]) b.bandEnd[band++] = i;
      upload_.push_back(b.view[i].instance);
    }
    while (band < kBands) b.bandEnd[band++] = b.view.size();
  }
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)),
               upload_.empty() ? nullptr : upload_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::DrawBatches(bool shadow) {
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
  // The bands are the outer loop: the near objects of all batches are drawn before the farther
  // ones of any, which batch by batch would not be so. The shadow pass needs a single round.
  for (int band = 0; band < (shadow ? 1 : kBands); ++band)
    for (size_t i = 0; i < batches_.size(); ++i) {
      const Batch& b = batches_[i];
      const int mesh = static_cast<int>(i % kMeshCount);
      if (shadow) {
        DrawInstances(mesh, b.shadowFirst, b.shadow.size());
      } else {
        // A band starts where the one before it ended.
        size_t from = band == 0 ? 0 : b.bandEnd[band - 1];
        DrawInstances(mesh, b.viewFirst + from, b.bandEnd[band] - from);
      }
    }
  glBindVertexArray(0);
}

// Draws a run of baked vertices, with `first` and `count` in vertices. An empty run, such as a
// square with no floor, returns early.
void SceneRenderer::DrawBaked(GLuint vao, GLint first, GLsizei count) {
  if (count <= 0) return;
  // The constant attribute values belong to the context and not to the vertex array, so they are
  // set again for each draw.
  glBindVertexArray(vao);
  // The model matrix attributes are off: their constant values, the identity, are used.
  glVertexAttrib4f(2, 1, 0, 0, 0);
  glVertexAttrib4f(3, 0, 1, 0, 0);
  glVertexAttrib4f(4, 0, 0, 1, 0);
  glVertexAttrib4f(5, 0, 0, 0, 1);
  glDrawArrays(GL_TRIANGLES, first, count);
  ++stats_.drawCalls;
}

void SceneRenderer::DrawSprites(const glm::mat4& viewProj, Vec3 right, Vec3 up, const Palette& palette, double now) {
  // Decals lie on their surface; puffs face the camera. One vertex list, three runs: decals,
  // then covering puffs (smoke), then glowing ones (fire), each a draw.
  spriteVertices_.clear();
  auto quad = [&](Vec3 c, Vec3 ax, Vec3 ay, int cell, Color col) {
    // The atlas has two cells a side, counted along the rows: cell 3 starts at (0.5, 0.5).
    float u0 = (cell % 2) * 0.5f, v0 = (cell / 2) * 0.5f, u1 = u0 + 0.5f, v1 = v0 + 0.5f;
    const Vec3 p[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    for (int i : {0, 1, 2, 0, 2, 3})
      spriteVertices_.insert(spriteVertices_.end(), {p[i].x, p[i].y, p[i].z, uv[i][0], uv[i][1], col.r, col.g, col.b, col.a});
  };
  for (const Decal& d : decals_.Live()) {
    float a = Decals::Opacity(d, now);
    if (a <= 0) continue;
    Vec3 n = Normalized(d.normal);
    // On a near-level surface the cross product with the up vector would shrink towards zero, so
    // the x axis is used as the starting direction.
    Vec3 t = std::fabs(n.y) < 0.9f ? Normalized(Cross(n, Vec3::Up())) : Vec3{1, 0, 0};
    Vec3 b = Cross(n, t);
    float cs = std::cos(d.spin), sn = std::sin(d.spin), h = d.size * 0.5f;
    // Turns the two edge directions by the mark's spin within its plane and gives them half its
    // size, as quad reaches out both ways from the centre.
    Vec3 ax = (t * cs + b * sn) * h, ay = (b * cs - t * sn) * h;
    // Lifted 1 cm off the surface so that the two do not flicker through each other; the polygon
    // offset at the draw helps at a distance.
    quad(d.position + n * 0.01f, ax, ay, static_cast<int>(d.kind), {1, 1, 1, a});
  }
  const size_t decalVerts = spriteVertices_.size() / 9;
  Color ambient{(palette.ambientSky.r + palette.sun.r * 0.6f), (palette.ambientSky.g + palette.sun.g * 0.6f),
                (palette.ambientSky.b + palette.sun.b * 0.6f), 1};
  // Two rounds over the particles, covering ones first, so that each kind lies in one unbroken
  // run.
  for (int glow = 0; glow < 2; ++glow)
    for (const Particle& p : particles_.Live()) {
      if (!EffectParticles::IsPuff(p) || EffectParticles::Glows(p) != (glow == 1)) continue;
      float h = EffectParticles::SizeOf(p) * 0.5f;
      Color c = EffectParticles::ColorOf(p);
      if (!glow) {
        // Smoke takes the day's light; a fireball is its own light until it cools to smoke.
        float lit = 1;
        // A fireball ignores the daylight for the first quarter of its life and takes it fully
        // from 60% on; at 42.5% it is halfway. The floor under life avoids a division by zero.
        if (p.look == ParticleLook::Fireball) lit = Clamp01((p.age / std::max(p.life, 1e-3f) - 0.25f) / 0.35f);
        c = {c.r * (1 + (ambient.r - 1) * lit), c.g * (1 + (ambient.g - 1) * lit), c.b * (1 + (ambient.b - 1) * lit), c.a};
      }
      quad(p.position, right * h, up * h, 3, c);
    }
  size_t all = spriteVertices_.size() / 9;
  // Each covering puff adds six vertices after the decals. The test has to stay the same as in the
  // loop above, or the split between the runs would fall in the wrong place.
  size_t covering = decalVerts;
  for (const Particle& p : particles_.Live())
    if (EffectParticles::IsPuff(p) && !EffectParticles::Glows(p)) covering += 6;
  if (all == 0 || !spriteProgram_) return;
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVertices_.size() * sizeof(float)), spriteVertices_.data(),
               GL_STREAM_DRAW);
  glUseProgram(spriteProgram_);
  glUniformMatrix4fv(glGetUniformLocation(spriteProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3f(glGetUniformLocation(spriteProgram_, "uEye"), eye_.x, eye_.y, eye_.z);
  glUniform3f(glGetUniformLocation(spriteProgram_, "uFog"), palette.fog.r, palette.fog.g, palette.fog.b);
  glUniform1f(glGetUniformLocation(spriteProgram_, "uFogDensity"), palette.fogDensity);
  glUniform1i(glGetUniformLocation(spriteProgram_, "uEffects"), 2);
  GLint additive = glGetUniformLocation(spriteProgram_, "uAdditive");
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, textures_.Effects());
  glEnable(GL_BLEND);
  // Sprites are still tested against the depth of the world but do not write their own, so one
  // see-through quad does not cut a hole into another.
  glDepthMask(GL_FALSE);
  // The alpha factors of zero and one leave the alpha already in the target as it is.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glUniform1i(additive, 0);
  if (decalVerts > 0) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the marks a little towards the eye in depth, so they win against the surface they lie
    // on.
    glPolygonOffset(-1.0f, -2.0f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(decalVerts));
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++stats_.drawCalls;
  }
  if (covering > decalVerts) {
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(decalVerts), static_cast<GLsizei>(covering - decalVerts));
    ++stats_.drawCalls;
  }
  if (all > covering) {
    // The glowing run is added to the picture without darkening what is behind it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    glUniform1i(additive, 1);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(covering), static_cast<GLsizei>(all - covering));
    ++stats_.drawCalls;
  }
  // Depth writing must be on again: a later depth clear would otherwise do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  stats_.decals = decalVerts / 6;
}

void SceneRenderer::DrawBackdrop(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glClearColor(0.07f, 0.09f, 0.12f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::Draw(Engine& engine, int width, int height) {
  // Cleared before anything else, so a frame that ends early at the backdrop does not show the
  // last level's numbers.
  stats_ = {};
  quality_ = forced_ ? *forced_ : RenderQuality::FromStore(engine);
  sides_ = SidePalette::FromStore(engine);
  // A scissor box left on by other drawing would also limit the clears below.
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
      // A field of view that is not finite or lies outside 1 to 170 degrees is ignored and the
      // normal one stays.
      if (std::isfinite(c->fieldOfView) && c->fieldOfView >= 1 && c->fieldOfView <= 170) fov = c->fieldOfView;
    }
  if (!camera) camera = engine.Objects().FindWithTag(kCameraTag);

  objects_.clear();
  for (Scene* s : engine.Scenes().LoadedScenes())
    for (auto& root : s->Roots()) Collect(*root, objects_);
  bool anyFigure = false;
  for (const Entity* e : objects_)
    if (FigureKindOf(*e) != FigureKind::None) {
      anyFigure = true;
      break;
    }
  bool level = camera != nullptr || !pieces_.empty() || anyFigure;
  if (!level) {
    DrawBackdrop(width, height);
    return;
  }
  stats_.inLevel = true;
  // The menus never read the surface pictures.
  textures_.Load(engine.Config().contentDir + "/textures");
  textures_.SetSmoothMips(quality_.smoothMips);

  // The view for a level without a camera: above and behind the origin, looking forward and down.
  Vec3 eye{0, 25, -35}, forward = Normalized(Vec3{0, -0.55f, 1}), up = Vec3::Up(), right = Vec3::Right();
  if (camera) {
    eye = camera->Position();
    forward = camera->Forward();
    up = camera->Up();
    right = camera->Right();
  }
  eye_ = glm::vec3(eye.x, eye.y, eye.z);

  // Resolution of the 3D pass.
  float scale = Clamp(quality_.renderScale, 0.5f, 1.0f);
  int sw = width, sh = height;
  bool scaled = scale < 0.99f;
  // At 1280 by 720 a scale of 0.75 draws the world at 960 by 540, and it is stretched to the
  // window at the end. From 0.99 up it is drawn straight into the window.
  if (scaled) {
    sw = std::max(1, static_cast<int>(std::lround(width * scale)));
    sh = std::max(1, static_cast<int>(std::lround(height * scale)));
  }

  // The world is left-handed (+Z forward); GL looks down -Z, so the view mirrors z.
  glm::vec3 e(eye.x, eye.y, eye.z), f(forward.x, forward.y, forward.z), u(up.x, up.y, up.z);
  // Eye, target and points are all mirrored alike: an eye at z = 5 and a point at z = 8 become -5
  // and -8, so the point is still 3 m ahead, now along -Z.
  glm::mat4 mirror = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  glm::mat4 view = glm::lookAt(e * glm::vec3(1, 1, -1), (e + f) * glm::vec3(1, 1, -1), u * glm::vec3(1, 1, -1)) * mirror;
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 16.0f / 9.0f;
  glm::mat4 proj = glm::perspective(glm::radians(fov), aspect, 0.05f, 600.0f);
  glm::mat4 viewProj = proj * view;
  // The weapon in view has its own near plane (it is a hand's breadth from the eye) and the
  // front of the depth range, so the world never cuts into it.
  glm::mat4 weaponViewProj = glm::perspective(glm::radians(std::min(fov, kFieldOfView)), aspect, 0.01f, 20.0f) * view;
  {
    // Frustum planes (Gribb and Hartmann), from the rows of the matrix.
    glm::mat4 t = glm::transpose(viewProj);
    // A point is inside when each clip coordinate lies between -w and w, so every plane is the w
    // row plus or minus another row. Transposing makes the rows reachable as glm's columns.
    frustum_.planes[0] = t[3] + t[0];
    frustum_.planes[1] = t[3] - t[0];
    frustum_.planes[2] = t[3] + t[1];
    frustum_.planes[3] = t[3] - t[1];
    frustum_.planes[4] = t[3] + t[2];
    frustum_.planes[5] = t[3] - t[2];
    // Without unit normals Sees could not compare the result with a radius in metres.
    for (glm::vec4& p : frustum_.planes) p /= glm::length(glm::vec3(p));
  }
  shadowPass_ = quality_.shadows && litShadowProgram_ && depthProgram_ && shadow_.Ensure();
  if (shadowPass_) {
    // Done before anything is queued, because ShadowSees culls against this matrix.
    shadow_.Fit(eye, forward, palette.toSun);
    lightViewProj_ = shadow_.LightViewProj();
  }
  stats_.shadows = shadowPass_;

  for (auto& list : weapon_) list.clear();
  for (Batch& b : batches_) {
    b.shadow.clear();
    b.view.clear();
  }
  movingParts_ = movingCasters_ = 0;

  targets_.clear();
  ShotView shotView;
  shotView.now = engine.GetTime().time;
  shotView.eye = eye;
  // The order counts: figures first, as they fill the targets for the hit test and the held guns
  // for the solids.
  AddFigures(engine, objects_, eye, shotView);
  animator_.Sweep();
  AddSolids(engine, camera);

  // Particles move once an engine frame, however often the frame is drawn (screenshots).
  if (engine.GetTime().frameCount != particleFrame_) {
    particleFrame_ = engine.GetTime().frameCount;
    // While the game stands still (paused, a result screen) effects play out on the real
    // clock: none hangs in the air behind a panel.
    const auto& time = engine.GetTime();
    float dt = time.deltaTime > 0 ? time.deltaTime : time.unscaledDeltaTime;
    particles_.Advance(dt);
    particles_.Observe(objects_, dt);
    decals_.Observe(engine.Find<ShotTrace>(), objects_, pieces_, engine.GetTime().time);
  }
  for (const Particle& p : particles_.Live()) {
    // Puffs are left to DrawSprites. Other particles are small cubes that go through the batches
    // and cast no shadow.
    if (EffectParticles::IsPuff(p)) continue;
    float size = EffectParticles::SizeOf(p);
    Put(MeshId::Cube, ToGlm(p.position, Quat{}, Vec3{size, size, size}), EffectParticles::ColorOf(p), Surface::Plain, 1,
        RimTint::None, 0, true, false);
  }
  stats_.particles = particles_.Live().size();

  if (camera && playerView) AddViewWeapon(engine, *camera, fov, shotView);
  // Hits are timed on the unscaled clock, and the marker is read on the same one, so it fades at
  // its normal speed while the game is slowed or stopped.
  WatchPlayerHits(engine.Find<ShotTrace>(), shotView.playerId, engine.GetTime().unscaledTime);
  double sinceHit = engine.GetTime().unscaledTime - hitAt_;
  if (sinceHit >= 0 && sinceHit < kHitMarkerSeconds) stats_.hitMarker = 1 - static_cast<float>(sinceHit / kHitMarkerSeconds);
  shotSprites_.clear();
  BuildShotSprites(engine.Find<ShotTrace>(), shotView, shotSprites_);
  for (const ShotSprite& s : shotSprites_) {
    if (s.kind == ShotSpriteKind::Tracer) ++stats_.tracers;
    if (s.kind == ShotSpriteKind::Flash) ++stats_.flashes;
  }

  // The moving objects by mesh and surface; the level's squares in view near to far.
  UploadBatches();
  stats_.instances += movingParts_;
  stats_.shadowCasters += movingCasters_;
  cellOrder_.clear();
  for (Cell& c : cells_) {
    c.key = glm::length(c.centre - eye_);
    if (frustum_.Sees(c.centre, c.radius)) {
      cellOrder_.push_back(&c);
      stats_.instances += c.pieces;
    }
    if (shadowPass_ && c.casterVertices > 0 && ShadowSees(c.centre, c.radius)) stats_.shadowCasters += c.casterPieces;
  }
  std::sort(cellOrder_.begin(), cellOrder_.end(), [](const Cell* a, const Cell* b) { return a->key < b->key; });

  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // the mirrored view turns the winding around; meshes are closed anyway
  if (shadowPass_) {
    shadow_.BeginPass();
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    // Only the caster prefix of each square is drawn, and squares are tested against the light's
    // box instead of the view: something behind the player can still throw its shadow into the
    // picture.
    for (const Cell& c : cells_)
      if (c.casterVertices > 0 && ShadowSees(c.centre, c.radius)) DrawBaked(staticVao_, c.first, c.casterVertices);
    DrawBatches(true);
    shadow_.EndPass();
  }

  // When no scaling is asked for or the smaller target cannot be bound, the world goes straight
  // into the window at full size and the target's memory is given back.
  if (!scaled || !target_.Bind(sw, sh)) {
    scaled = false;
    sw = width;
    sh = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target_.Release();
  }
  stats_.sceneWidth = sw;
  stats_.sceneHeight = sh;
  glViewport(0, 0, sw, sh);
  glClearColor(palette.fog.r, palette.fog.g, palette.fog.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets the sky through: it is drawn exactly at the far plane, the same depth that
  // the clear has left.
  glDepthFunc(GL_LEQUAL);

  GLuint lit = shadowPass_ ? litShadowProgram_ : litProgram_;
  glUseProgram(lit);
  SetLightUniforms(lit, palette, eye);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textures_.Surfaces());
  if (shadowPass_) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_.Texture());
    // From clip space (-1..1) to the map's texture coordinates and depth (0..1).
    glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    // The bias is applied after the light's matrix: -1 becomes 0, 0 becomes 0.5 and 1 stays 1.
    glm::mat4 toMap = bias * lightViewProj_;
    glUniformMatrix4fv(glGetUniformLocation(lit, "uShadow"), 1, GL_FALSE, glm::value_ptr(toMap));
    glActiveTexture(GL_TEXTURE0);
  }
  GLint vpLoc = glGetUniformLocation(lit, "uViewProj");
  // The weapon first, in front of everything: what it covers is never shaded again.
  SetDepthRange(0.0f, 0.03f);
  glUniformMatrix4fv(vpLoc, 1, GL_FALSE, glm::value_ptr(weaponViewProj));
  DrawWeaponInView();
  SetDepthRange(0.03f, 1.0f);
  glUniformMatrix4fv(vpLoc, 1, GL_FALSE, glm::value_ptr(viewProj));
  // People and things before the level squares behind them.
  DrawBatches(false);
  // The level's squares near to far, what stands on the ground before the ground itself:
  // seen from above it, a floor is behind everything else, so none of its pixels is shaded
  // under a wall and then again.
  for (const Cell* c : cellOrder_) DrawBaked(staticVao_, c->first, c->casterVertices);
  // The rest of each square is its floors. A square starting at vertex 600 with 500 vertices, 450
  // of them casters, draws 600 to 1049 above and 1050 to 1099 here.
  for (const Cell* c : cellOrder_) DrawBaked(staticVao_, c->first + c->casterVertices, c->vertices - c->casterVertices);

  // The sky where nothing was drawn.
  glUseProgram(skyProgram_);
  glm::mat4 inv = glm::inverse(viewProj);
  Vec3 sunDir = Normalized(palette.toSun);
  glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3f(glGetUniformLocation(skyProgram_, "uEye"), eye.x, eye.y, eye.z);
  glUniform3f(glGetUniformLocation(skyProgram_, "uTop"), palette.skyTop.r, palette.skyTop.g, palette.skyTop.b);
  glUniform3f(glGetUniformLocation(skyProgram_, "uHorizon"), palette.skyHorizon.r, palette.skyHorizon.g,
              palette.skyHorizon.b);
  // Below the horizon the sky takes the fog's colour, so distant ground fades into it without an
  // edge.
  glUniform3f(glGetUniformLocation(skyProgram_, "uGround"), palette.fog.r, palette.fog.g, palette.fog.b);
  glUniform3f(glGetUniformLocation(skyProgram_, "uToSun"), sunDir.x, sunDir.y, sunDir.z);
  glUniform3f(glGetUniformLocation(skyProgram_, "uSunColor"), palette.sun.r, palette.sun.g, palette.sun.b);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao_);
  // One triangle with corners at (-1, -1), (3, -1) and (-1, 3) covers the whole screen.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;

  // Blended sprites come after the sky, since they need the finished picture behind them.
  DrawSprites(viewProj, right, up, palette, engine.GetTime().time);
  shots_.Draw(shotSprites_, glm::value_ptr(viewProj), eye, right, up);
  // The full depth range and the switched-off depth test are left for whatever is drawn next, such
  // as the stretched copy below.
  SetDepthRange(0.0f, 1.0f);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  if (scaled) target_.Present(width, height);
  glViewport(0, 0, width, height);
  stats_.meshTriangles = levelTriangles_;
}

}  // namespace outpost::render
