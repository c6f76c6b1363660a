#pragma once
// The 3D pass: a sky gradient, the level geometry of the active scene, the animated objects as
// low-poly figures, the other solid objects (barrels, dropped guns, grenades: ObjectShapes.h)
// as their colliders' shapes, and in the player's view the weapon in hand (after the player's weapon
// holder, kicked back after a shot), lit by one sun with fog in the environment's palette.
// Every piece is one instance of one of four meshes (cube, wedge, cylinder, sphere), so a busy
// level is a few draw calls. Effect objects (blood, impacts, explosions, fire, smoke) get particles; recent shots
// (the engine's ShotTrace) get tracers, muzzle flashes and hit sparks. The view is the
// player's FpsCamera when there is one (with its field of view: zoom), else the object tagged
// "MainCamera" (60° vertical); without either a level is seen from above its centre, and a
// scene with neither camera nor geometry (the menus) gets a plain backdrop.
#include <string>
#include <vector>

#include <glm/fwd.hpp>

#include "platform/core/Math.h"
#include "render/EffectParticles.h"
#include "render/Figures.h"
#include "render/Gl.h"
#include "render/LevelGeometryView.h"
#include "render/ObjectShapes.h"
#include "render/ShotEffects.h"

namespace outpost {
class Engine;
class Entity;
class Scene;
}  // namespace outpost

namespace outpost::render {

struct SceneStats {
  size_t instances = 0;
  size_t figures = 0;
  size_t solids = 0;  // objects drawn as their colliders' shapes (barrels, dropped guns, debris...)
  size_t meshTriangles = 0;  // level mesh triangles drawn
  size_t particles = 0;
  size_t tracers = 0;  // shot streaks drawn
  size_t flashes = 0;  // muzzle flashes drawn
  bool inLevel = false;  // a camera or geometry was drawn (the HUD crosshair shows)
};

class SceneRenderer {
 public:
  SceneRenderer();  // needs a current GL context
  ~SceneRenderer();
  bool Ready() const { return litProgram_ != 0 && skyProgram_ != 0; }

  void Draw(Engine& engine, int width, int height);
  const SceneStats& LastStats() const { return stats_; }

  static constexpr const char* kCameraTag = "MainCamera";
  static constexpr float kFieldOfView = 60;  // degrees, vertical
  static constexpr double kKickSeconds = 0.12;  // the weapon in view recoils this long after a shot

 private:
  struct Instance {
    float model[16];
    float color[4];
  };
  struct Mesh {
    GLuint vao = 0, vbo = 0, instances = 0;
    GLsizei vertexCount = 0;
  };
  void BuildMesh(Mesh& mesh, const std::vector<float>& vertices);
  void RefreshGeometry(Engine& engine);
  void DrawInstances(Mesh& mesh, const std::vector<Instance>& list);
  static void AddInstance(std::vector<Instance>& list, const glm::mat4& m, Color c);
  // The first-person weapon's boxes, and where the player's shots leave from.
  void AddViewWeapon(Engine& engine, const Entity& camera, ShotView& shots);

  GLuint litProgram_ = 0, skyProgram_ = 0, skyVao_ = 0;
  Mesh cube_, wedge_, cylinder_, sphere_;
  // The level's triangle meshes in world space, one draw: position, normal, colour a vertex.
  GLuint levelVao_ = 0, levelVbo_ = 0;
  GLsizei levelVertices_ = 0;
  std::vector<Instance> cubes_, wedges_, cylinders_, spheres_;
  std::vector<FigurePart> parts_;
  std::vector<SolidPart> solids_;

  const Scene* geometryScene_ = nullptr;  // whose geometry `pieces_` holds
  std::string geometrySceneName_;
  std::vector<GeometryPiece> pieces_;
  SceneStats stats_;
  EffectParticles particles_;
  ShotEffects shots_;
  std::vector<ShotSprite> shotSprites_;
  uint64_t particleFrame_ = ~0ull;  // the engine frame the particles last moved in
};

}  // namespace outpost::render
