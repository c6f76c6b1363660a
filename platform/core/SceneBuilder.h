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
#include <unordered_map>
#include <vector>

#include "platform/core/Codec.h"

namespace outpost {

class Engine;
class Entity;
class Scene;

// Scene and prefab files parsed once per engine: a file whose text is still what was parsed
// is not parsed again (a level played again, a prefab placed 40 times). The text itself is
// read each time, so an edited file is parsed anew.
struct SceneFileCache {
  struct Entry {
    std::string text;
    std::shared_ptr<const Json> json;  // null: the text is not valid JSON (error kept)
    std::string error;
  };
  std::unordered_map<std::string, Entry> files;  // by path
  // Prefab descriptions with their own prefabs expanded, by prefab name; valid while the
  // prefab's file entry holds the same parse.
  struct Expanded {
    std::shared_ptr<const Json> source;
    Json expanded;
  };
  std::unordered_map<std::string, Expanded> prefabs;
};

class SceneBuilder {
 public:
  explicit SceneBuilder(Engine& engine, SceneFileCache* cache = nullptr) : engine_(engine), cache_(cache) {}
  std::unique_ptr<Scene> Build(const std::string& name, int buildIndex, std::string& error);
  // Builds from JSON text already in memory (tests); `file` names it in errors.
  std::unique_ptr<Scene> BuildFromText(const std::string& name, int buildIndex, const std::string& text,
                                       const std::string& file, std::string& error);

 private:
  std::unique_ptr<Scene> BuildParsed(const std::string& name, int buildIndex, const Json& root, std::string& error);
  // The top-level keys, then the references once every object exists.
  void BuildSections(const Json& root, const std::string& name, Scene& scene);
  void BuildObject(const Json& desc, Scene& scene, Entity* parent, bool isTemplate, const std::string& parentPath,
                   int depth);
  // An object's description as it is read: its own record over its prefab's description
  // (that prefab's own prefabs expanded), or its record alone.
  struct ObjectDesc {
    const Json* own;
    const Json* base;  // null: the object names no prefab
    // Its own value of `key`, else the prefab's; null when neither has it.
    const Json* Find(const char* key) const;
    // Both hold `key` and the object's value is a list: the prefab's items, then its own.
    bool Joined(const char* key) const;
  };
  // The object's description with its prefab expanded: `desc` itself when it names none,
  // else `storage` filled; null (after a Fail) when the prefab cannot be read.
  const Json* ExpandPrefab(const Json& desc, Json& storage, const std::string& path, int depth);
  // The description of the prefab `desc` names, its own prefabs expanded: kept by the cache
  // (or by this builder) and read once per scene; null (after a Fail) when it cannot be read.
  const Json* PrefabBase(const Json& desc, const std::string& path, int depth);
  const Json* ExpandedPrefab(const std::string& prefab, const std::string& path, int depth);
  // The parsed text of `file` (through the cache when there is one); null with `error` set
  // when it is not valid JSON.
  std::shared_ptr<const Json> Parse(const std::string& file, std::string&& text, std::string& error);
  void Fail(const std::string& objectPath, const std::string& message);

  Engine& engine_;
  SceneFileCache* cache_;
  std::string file_;
  CodecContext ctx_;
  std::vector<std::function<void()>> deferred_;
  std::vector<std::string> errors_;
  std::unordered_map<std::string, const Json*> builtPrefabs_;  // this scene's prefabs, by name
  std::unordered_map<std::string, Json> localPrefabs_;         // expanded prefabs without a cache
};

}  // namespace outpost
