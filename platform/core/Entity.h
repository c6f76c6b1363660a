#pragma once
// A scene object: name, tag, layer, active flag, parent and children, a transform and
// components. A scene owns its root objects, an object owns its children and components;
// everything else refers to an object through Ref<Entity>.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace outpost {

class Component;
class Engine;
class Scene;
struct ClassInfo;

class Entity : public std::enable_shared_from_this<Entity> {
 public:
  ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  uint64_t Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(const std::string& tag);
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // The object's own flag, and whether it and all its parents are active in a loaded scene.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // False once the object has been destroyed (its memory may still be readable).
  bool IsAlive() const { return !destroyed_; }
  bool IsPendingDestroy() const { return pendingDestroy_; }
  // Objects under a scene's template shelf are blueprints for spawning: never active, never found.
  bool IsTemplate() const { return isTemplate_; }

  Entity* Parent() const { return parent_; }
  const std::vector<std::shared_ptr<Entity>>& Children() const { return children_; }
  Entity* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  Entity* FindChild(const std::string& name) const;            // direct child by name
  Entity* FindDescendant(const std::string& path) const;       // "a/b/c" below this object
  // The first object below this one, depth first, that is active and carries `tag`.
  Entity* FindActiveTagged(const std::string& tag) const;
  // This object is `root` or lies under it.
  bool IsSelfOrUnder(const Entity* root) const;
  // Moves the object under `parent` (nullptr: a root of its scene). Keeps the world placement
  // when `keepWorld`, else keeps the local one.
  void SetParent(Entity* parent, bool keepWorld = true);
  // Names from the scene root down, joined by '/'.
  std::string Path() const;
  Scene* OwnerScene() const { return scene_; }
  Engine& GetEngine() const;

  // Transform. Rotations are unit quaternions; Euler angles in degrees.
  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Moved();
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = Normalized(q);
    Moved();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Moved();
  }
  Vec3 Position() const {
    UpdateWorld();
    return worldPosition_;
  }
  Quat Rotation() const {
    UpdateWorld();
    return worldRotation_;
  }
  Vec3 LossyScale() const {
    UpdateWorld();
    return worldScale_;
  }
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  void LookAt(Vec3 worldTarget);
  // Counts teleports (placements not caused by movement), so physics can tell a jump.
  uint32_t PlacementVersion() const { return placementVersion_; }
  void MarkTeleported() { ++placementVersion_; }
  // Counts the changes of this object's own placement (local position, rotation, scale,
  // parent). With the parents' counts it tells whether the world placement may have changed
  // without working it out.
  uint32_t TransformChanges() const { return transformChanges_; }

  // Components.
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;  // this object first, then its parents
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;  // this object first, depth first
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same into `out` (cleared first), which keeps its memory for the next call.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  Component* GetComponent(const ClassInfo& cls) const;
  template <class T>
  T* AddComponent();
  Component* AddComponent(const ClassInfo& cls);

 private:
  friend class Scene;
  friend class SceneBuilder;
  friend class World;
  friend struct WorldState;
  Entity() = default;

  void CollectComponentsInChildren(const ClassInfo* cls, bool includeInactive, std::vector<Component*>& out) const;
  template <class T>
  void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;
  void RefreshHierarchyActive();
  // The object's own placement changed (local position, rotation, scale or parent): counted,
  // and the world placement of it and everything under it is worked out again when next read.
  void Moved() {
    ++transformChanges_;
    ForgetWorld();
  }
  void ForgetWorld() {
    // An object whose world placement is not known has none known under it either.
    if (!worldKnown_) return;
    worldKnown_ = false;
    for (auto& child : children_) child->ForgetWorld();
  }
  void UpdateWorld() const {
    if (!worldKnown_) WorkOutWorld();
  }
  void WorkOutWorld() const;

  uint64_t id_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  bool isTemplate_ = false;
  bool survivesLoads_ = false;
  Engine* engine_ = nullptr;
  Scene* scene_ = nullptr;
  Entity* parent_ = nullptr;
  std::vector<std::shared_ptr<Entity>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::One();
  uint32_t placementVersion_ = 0;
  uint32_t transformChanges_ = 0;
  // The world placement from the parents' down, kept until this object or one above it moves.
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_ = Vec3::One();
  mutable bool worldKnown_ = false;
};

}  // namespace outpost

#include "platform/core/Component.h"

namespace outpost {

template <class T>
T* Entity::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
  return nullptr;
}

template <class T>
T* Entity::GetComponentInParent() const {
  for (const Entity* e = this; e; e = e->parent_)
    if (auto* t = e->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  AppendComponentsInChildren(out, includeInactive);
  return out;
}

template <class T>
void Entity::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  AppendComponentsInChildren(out, includeInactive);
}

template <class T>
void Entity::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
  for (auto& child : children_) child->AppendComponentsInChildren(out, includeInactive);
}

template <class T>
T* Entity::AddComponent() {
  return static_cast<T*>(AddComponent(ClassOf<T>()));
}

}  // namespace outpost

namespace outpost {

template <class T>
T* Component::GetComponent() const {
  return entity_ ? entity_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return entity_ ? entity_->GetComponentInParent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return entity_ ? entity_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace outpost
