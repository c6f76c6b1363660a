#pragma once
// Builds a scene from its JSON file under content/scenes/. The file holds the scene's objects
// (name, tag, layer, active, position, rotation, scale, components with their fields,
// children), its templates, and sections that engine systems read (such as level geometry).
// An object may name a prefab under content/prefabs/ whose description it extends.
// Anything wrong (bad JSON, an unknown component or field, a value of the wrong type, a
// reference to a missing object) refuses the whole scene with an error naming the file, the
// object path and the field. docs/data-formats.md describes the format.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Codec.h"

namespace outpost {

class Engine;
class Entity;
class Scene;

class SceneBuilder {
 public:
  explicit SceneBuilder(Engine& engine) : engine_(engine) {}
  std::unique_ptr<Scene> Build(const std::string& name, int buildIndex, std::string& error);
  // Builds from JSON text already in memory (tests); `file` names it in errors.
  std::unique_ptr<Scene> BuildFromText(const std::string& name, int buildIndex, const std::string& text,
                                       const std::string& file, std::string& error);

 private:
  // The top-level keys, then the references once every object exists.
  void BuildSections(const Json& root, const std::string& name, Scene& scene);
  void BuildObject(const Json& desc, Scene& scene, Entity* parent, bool isTemplate, const std::string& parentPath,
                   int depth);
  bool ExpandPrefab(const Json& desc, Json& out, const std::string& path, int depth);
  void Fail(const std::string& objectPath, const std::string& message);

  Engine& engine_;
  std::string file_;
  CodecContext ctx_;
  std::vector<std::function<void()>> deferred_;
  std::vector<std::string> errors_;
};

}  // namespace outpost
