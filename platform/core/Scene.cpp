/*
 * Looks up objects and templates by walking a slash-separated path down from a list of top-level
 * objects.
 */
#include "platform/core/Scene.h"

#include "platform/core/Entity.h"

namespace outpost {

namespace {
Entity* FindInList(const std::vector<std::shared_ptr<Entity>>& list, const std::string& path) {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& e : list) {
    if (e->Name() != head || !e->IsAlive()) continue;
    if (slash == std::string::npos) return e.get();
    // A miss below one "Canvas" does not end the search: the next living object of that name is
    // tried.
    if (Entity* found = e->FindDescendant(path.substr(slash + 1))) return found;
  }
  return nullptr;
}
}  // namespace

Entity* Scene::FindTemplate(const std::string& path) const { return FindInList(templates_, path); }

Entity* Scene::FindPath(const std::string& path) const { return FindInList(roots_, path); }

const Json& Scene::Section(const std::string& key) const {
  // Static because a reference to it is returned and must outlive the call.
  static const Json empty;
  auto it = sections_.find(key);
  return it == sections_.end() ? empty : *it;
}

}  // namespace outpost
