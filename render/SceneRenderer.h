#pragma once
// The 3D pass. Lit per pixel by the environment's sun (with a soft-edged shadow map over the
// play area in front of the camera), a hemisphere of sky light from above and ground light
// from below, and distance fog; the level geometry textured by world position (Materials.h);
// people and hens posed on skeletons (CharacterAnimator.h) with a rim of light in their
// side's colour, so they stand out from cover at any range; weapons as models in soldiers'
// hands, on the ground and in the player's view (ViewWeapon.h); barrels, grenades and other
// solid objects as their colliders' shapes (ObjectShapes.h); decals where shots and blasts
// marked the level; effect particles (lit boxes and soft puffs); tracers and flashes of recent
// shots (ShotEffects.h). The sky is drawn after the geometry, so only the pixels nothing
// covers pay for it.
//
// The level's boxes, ramps and meshes are baked once into world-space triangles, in cells of
// the ground 16 m square; each frame the cells in view are drawn near to far, one call each.
// Everything that moves (people, hens, guns, barrels, debris) is an instance of a few unit
// meshes (MeshLibrary.h), culled against each pass and drawn instanced, one call per mesh and
// surface a pass: the draws and the work follow what is on screen, not how many objects the
// level holds. The weapon in view, a dozen parts, is drawn instanced by mesh. Below
// full resolution (RenderQuality::renderScale) the pass draws into a smaller framebuffer that
// is stretched onto the window before the interface is drawn over it.
//
// The view is the player's FpsCamera when there is one (with its field of view: zoom), else
// the object tagged "MainCamera" (60° vertical); without either a level is seen from above its
// centre, and a scene with neither camera nor geometry (the menus) gets a plain backdrop.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Math.h"
#include "render/CharacterAnimator.h"
#include "render/Decals.h"
#include "render/EffectParticles.h"
#include "render/Figures.h"
#include "render/Gl.h"
#include "render/LevelGeometryView.h"
#include "render/Materials.h"
#include "render/MeshLibrary.h"
#include "render/ObjectShapes.h"
#include "render/RenderQuality.h"
#include "render/SceneTarget.h"
#include "render/TextureTarget.h"
#include "render/ShadowMap.h"
#include "render/ShotEffects.h"
#include "render/SidePalette.h"

namespace outpost {
class Engine;
class Entity;
class Scene;
class ShotTrace;
}  // namespace outpost

namespace outpost::render {

struct SceneStats {
  size_t instances = 0;      // instances drawn in the view (world and weapon)
  size_t shadowCasters = 0;  // instances drawn into the shadow map
  size_t drawCalls = 0;
  size_t figures = 0;
  size_t solids = 0;  // objects drawn as their colliders' shapes (barrels, dropped guns, debris...)
  size_t meshTriangles = 0;  // level mesh triangles drawn
  size_t particles = 0;
  size_t decals = 0;
  size_t tracers = 0;  // shot streaks drawn
  size_t flashes = 0;  // muzzle flashes drawn
  bool inLevel = false;  // a camera or geometry was drawn (the HUD crosshair shows)
  float hitMarker = 0;   // 1 as the player's bullet lands on someone, fading to 0
  bool shadows = false;  // drawn with the sun's shadows
  int sceneWidth = 0, sceneHeight = 0;  // the 3D pass's resolution
};

class SceneRenderer {
 public:
  SceneRenderer();  // needs a current GL context
  ~SceneRenderer();
  bool Ready() const { return litProgram_ != 0 && skyProgram_ != 0; }

  void Draw(Engine& engine, int width, int height);
  const SceneStats& LastStats() const { return stats_; }
  // The graphics choice drawn with: the settings store's, unless one is forced (benchmarks
  // and tests compare presets).
  void ForceQuality(std::optional<RenderQuality> quality) { forced_ = quality; }
  const RenderQuality& Quality() const { return quality_; }

  // Offscreen pictures (SceneViews.cpp), each drawn into `target` at `width`×`height`, top row
  // first; false when the target cannot be made. A character standing against the sky of the
  // first environment, lit by its sun, turned a little towards the light: the character
  // screen's portraits.
  bool DrawPortrait(Engine& engine, CharacterKind kind, TextureTarget& target, int width, int height);
  // What the camera on `camera` (60° vertical) sees of the effect particles, over a clear
  // background (premultiplied alpha): a camera whose picture the interface shows.
  bool DrawCameraEffects(Engine& engine, const Entity& camera, TextureTarget& target, int width, int height,
                         bool deepDepth);
  // Model parts in the space of a camera at the origin looking along +z (x right, y up), lit
  // as in the first environment, over a flat `background`: a still of one model.
  bool DrawStill(Engine& engine, const std::vector<ModelPart>& parts, float fovDegrees, Color background,
                 TextureTarget& target, int width, int height);

  static constexpr const char* kCameraTag = "MainCamera";
  static constexpr float kFieldOfView = 60;  // degrees, vertical
  static constexpr double kKickSeconds = 0.12;  // the weapon in view recoils this long after a shot
  static constexpr double kHitMarkerSeconds = 0.25;  // the hit marker shows this long (unscaled time)

 private:
  struct Instance {
    float model[16];
    float color[4];
    float params[4];  // texture layer, metres a tile (negative: mapped on the part), rim tint, shaded height
  };
  struct Keyed {
    float key;
    Instance instance;
  };
  struct Frustum {
    glm::vec4 planes[6];
    bool Sees(const glm::vec3& c, float r) const;
  };
  // A square of the level's baked triangles: the shadow casters first, then the floors.
  struct Cell {
    glm::vec3 centre{0.0f};
    float radius = 0;
    GLint first = 0;
    GLsizei casterVertices = 0, vertices = 0;
    size_t pieces = 0, casterPieces = 0;
    float key = 0;  // distance from the eye this frame
  };

  // The moving objects of a frame sharing a mesh and a surface: those the shadow map sees and
  // those the view sees (near to far, in bands of distance). The shadow pass draws its list with
  // one call; the view draws band by band, every batch's nearest band first, so what is near
  // covers what is behind it whatever its mesh (at most kBands calls a batch).
  static constexpr int kBands = 3;
  static constexpr float kBandEnds[kBands - 1] = {10.0f, 25.0f};  // m from the eye
  struct Batch {
    std::vector<Keyed> shadow, view;
    size_t shadowFirst = 0, viewFirst = 0;  // into upload_, this frame
    size_t bandEnd[kBands] = {};            // into `view`, after sorting
  };

  void RefreshGeometry(Engine& engine);
  // Adds one piece to the moving objects' batches; `view` and `shadow` say which passes may see
  // it (culled here).
  void Put(MeshId mesh, const glm::mat4& m, Color c, Surface s, float tile, RimTint rim, float baseShade, bool view,
           bool shadow);
  void PutParts(const std::vector<ModelPart>& parts, const glm::mat4& frame, RimTint rim, bool view, bool shadow);
  bool ShadowSees(const glm::vec3& c, float r) const;
  void AddViewWeapon(Engine& engine, const Entity& camera, float fov, ShotView& shots);
  void AddFigures(Engine& engine, const std::vector<const Entity*>& objects, const Vec3& eye, ShotView& shots);
  void AddSolids(Engine& engine, const Entity* camera);
  void DrawWeaponInView();
  // `count` instances of `mesh` from `first` in the instance buffer bound to the mesh VAO.
  void DrawInstances(int mesh, size_t first, size_t count);
  // Uploads the moving objects' batches; then each pass draws its runs.
  void UploadBatches();
  void DrawBatches(bool shadow);
  void DrawBaked(GLuint vao, GLint first, GLsizei count);
  void DrawSprites(const glm::mat4& viewProj, Vec3 right, Vec3 up, const Palette& palette, double now);
  // The player's new shots that stopped on a living figure light the hit marker.
  void WatchPlayerHits(const ShotTrace* trace, uint64_t playerId, double now);
  void SetLightUniforms(GLuint program, const Palette& palette, Vec3 eye);
  void DrawBackdrop(int width, int height);
  // The offscreen pictures' steps (SceneViews.cpp): parts drawn instanced with the lit program
  // already in use, and the sky behind them.
  void DrawPartsInstanced(const std::vector<ModelPart>& parts, const glm::mat4& frame, RimTint rim);
  void DrawSky(const glm::mat4& viewProj, Vec3 eye, const Palette& palette);
  void BeginOffscreen(Engine& engine, const glm::mat4& viewProj, Vec3 eye, const Palette& palette, bool fog);

  GLuint litProgram_ = 0, litShadowProgram_ = 0, depthProgram_ = 0, skyProgram_ = 0, spriteProgram_ = 0;
  GLuint meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0, instanceVbo_ = 0, batchVbo_ = 0, skyVao_ = 0;
  GLuint spriteVao_ = 0, spriteVbo_ = 0;
  MeshRange meshes_[kMeshCount];
  MeshData meshData_;  // the unit meshes, also kept here for baking
  // Baked triangles (BakedVertex in SceneRenderer.cpp): the level's, static, in cells.
  GLuint staticVao_ = 0, staticVbo_ = 0;
  std::vector<Cell> cells_;
  std::vector<Cell*> cellOrder_;
  // The moving objects, by surface then mesh (kSurfaceCount × kMeshCount), refilled each frame.
  std::vector<Batch> batches_;
  size_t movingParts_ = 0, movingCasters_ = 0;
  size_t levelTriangles_ = 0;

  std::vector<Keyed> weapon_[kMeshCount];  // the weapon in view, by mesh
  std::vector<Instance> upload_;
  Frustum frustum_{};
  glm::mat4 lightViewProj_{1.0f};
  bool shadowPass_ = false;
  glm::vec3 eye_{0.0f};

  std::vector<ModelPart> parts_;
  std::vector<SolidPart> solids_;
  std::vector<const Entity*> objects_;
  const Scene* geometryScene_ = nullptr;  // whose geometry `pieces_` holds
  std::string geometrySceneName_;
  std::vector<GeometryPiece> pieces_;
  SceneStats stats_;
  EffectParticles particles_;
  Decals decals_;
  ShotEffects shots_;
  std::vector<ShotSprite> shotSprites_;
  uint64_t particleFrame_ = ~0ull;  // the engine frame the particles last moved in
  CharacterAnimator animator_;
  MaterialTextures textures_;
  ShadowMap shadow_;
  SceneTarget target_;
  RenderQuality quality_;
  SidePalette sides_ = SidePalette::Standard();  // the player's side colours, read each frame
  std::optional<RenderQuality> forced_;
  std::vector<float> spriteVertices_;
  std::vector<Instance> stillInstances_;  // the offscreen pictures' parts, by mesh
  std::vector<ModelPart> stillParts_;
  std::vector<float> stillSprites_;
  std::unordered_map<uint64_t, WeaponModelId> heldGuns_;  // gun objects seen in hands, by id
  struct Target {
    Vec3 feet;
    float height, radius;
  };
  std::vector<Target> targets_;  // the living figures of this frame
  uint64_t shotsSeen_ = 0;       // the last shot serial looked at
  double hitAt_ = -1e9;          // unscaled time the player's last hit landed

  // The weapon in view's motions, remembered between frames.
  struct ViewMotion {
    std::string weapon;
    double drawnAt = -1e9, reloadAt = -1e9, swingAt = -1e9, throwAt = -1e9;
    bool reloading = false, throwing = false;
    int shots = -1;
    uint64_t frame = ~0ull;
    Vec3 lastEye{};
    float bobPhase = 0, bobAmount = 0, spin = 0;
    double time = 0;
  } motion_;
};

}  // namespace outpost::render
