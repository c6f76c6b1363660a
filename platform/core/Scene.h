#pragma once
// A loaded scene: its root objects and its shelf of templates (blueprints that are spawned,
// never active themselves).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Codec.h"

namespace outpost {

class Entity;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }  // -1 for scenes outside the build list
  const std::vector<std::shared_ptr<Entity>>& Roots() const { return roots_; }
  const std::vector<std::shared_ptr<Entity>>& Templates() const { return templates_; }
  // Template by name ("Soldier"), or a part of one ("Soldier/Head").
  Entity* FindTemplate(const std::string& path) const;
  // Object by its path from the scene root ("Canvas/mmPanel").
  Entity* FindPath(const std::string& path) const;
  bool IsLoaded() const { return loaded_; }
  // Scene file sections that engine systems read (level geometry and the like).
  const Json& Section(const std::string& key) const;
  const std::string& SourceFile() const { return file_; }

 private:
  friend class SceneBuilder;
  friend class SceneLoader;
  friend class World;
  friend struct WorldState;
  friend class Entity;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::string file_;
  std::vector<std::shared_ptr<Entity>> roots_;
  std::vector<std::shared_ptr<Entity>> templates_;
  Json sections_ = Json::object();
};

}  // namespace outpost
