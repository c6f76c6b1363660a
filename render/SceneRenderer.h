#pragma once
// The 3D pass: a sky gradient, the level geometry of the active scene, the animated objects as
// low-poly figures, and the first-person weapon, lit by one sun with fog in the environment's
// palette. Every box is one instance of one of two meshes (cube, wedge), so a busy level is
// two draw calls. Effect objects (blood, impacts, explosions, fire, smoke) get particles. The view is the object tagged "MainCamera" (60° vertical field of view);
// without one a level is seen from above its centre, and a scene with neither camera nor
// geometry (the menus) gets a plain backdrop. The player's FpsCamera, when there is one, is
// the view instead, with its field of view (zoom).
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "render/EffectParticles.h"
#include "render/Figures.h"
#include "render/Gl.h"
#include "render/LevelGeometryView.h"

namespace outpost {
class Engine;
class Scene;
}  // namespace outpost

namespace outpost::render {

struct SceneStats {
  size_t instances = 0;
  size_t figures = 0;
  size_t meshTriangles = 0;  // level mesh triangles drawn
  size_t particles = 0;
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

  GLuint litProgram_ = 0, skyProgram_ = 0, skyVao_ = 0;
  Mesh cube_, wedge_;
  // The level's triangle meshes in world space, one draw: position, normal, colour a vertex.
  GLuint levelVao_ = 0, levelVbo_ = 0;
  GLsizei levelVertices_ = 0;
  std::vector<Instance> cubes_, wedges_;
  std::vector<FigurePart> parts_;

  const Scene* geometryScene_ = nullptr;  // whose geometry `pieces_` holds
  std::string geometrySceneName_;
  std::vector<GeometryPiece> pieces_;
  SceneStats stats_;
  EffectParticles particles_;
  uint64_t particleFrame_ = ~0ull;  // the engine frame the particles last moved in
};

}  // namespace outpost::render
