/*
 * Keeps an object's place in the tree, its tag, its active flag and its transform consistent. The
 * owning pointer sits in the parent's child list or, for a root, in its scene's root list, and
 * SetParent moves it between them. World placement is worked out on first read, from the parents
 * down, and cached until a change of placement clears it. Changes of tag, activity, scene and
 * components are passed on to the world state behind the engine, after the object's own fields are
 * updated.
 */
#include "platform/core/Entity.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/WorldState.h"
#include "platform/core/Scene.h"

namespace outpost {

Entity::~Entity() = default;

Engine& Entity::GetEngine() const { return *engine_; }

void Entity::SetTag(const std::string& tag) {
  if (tag == tag_) return;
  // The old tag is kept for OnTagChanged, which runs when tag_ already holds the new one. A `tag`
  // that refers to tag_ itself has returned above, so this move cannot empty it.
  std::string old = std::move(tag_);
  tag_ = tag;
  if (engine_ && scene_ && !isTemplate_ && !destroyed_) engine_->Objects().State().OnTagChanged(this, old);
}

void Entity::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (engine_ && !destroyed_) engine_->Objects().State().OnActiveChanged(this);
}

Entity* Entity::FindChild(const std::string& name) const {
  for (auto& c : children_)
    if (c->name_ == name && c->IsAlive()) return c.get();
  return nullptr;
}

Entity* Entity::FindDescendant(const std::string& path) const {
  const Entity* at = this;
  size_t start = 0;
  // For "a/b" the first pass looks up "a" and sets start to 2, the second finds no slash, looks up
  // "b" and stops. A missing part makes `at` null and ends the walk.
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    at = at->FindChild(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Entity*>(at);
}

Entity* Entity::FindActiveTagged(const std::string& tag) const {
  for (auto& child : children_) {
    // An inactive child is skipped with everything under it.
    if (!child->IsAlive() || !child->activeInHierarchy_) continue;
    if (child->tag_ == tag) return child.get();
    if (Entity* found = child->FindActiveTagged(tag)) return found;
  }
  return nullptr;
}

bool Entity::IsSelfOrUnder(const Entity* root) const {
  for (const Entity* e = this; e; e = e->parent_)
    if (e == root) return true;
  return false;
}

std::string Entity::Path() const {
  std::string path = name_;
  for (const Entity* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

void Entity::SetParent(Entity* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (const Entity* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before parent_ changes, since afterwards these would give the placement under the new
  // parent.
  Vec3 wp = Position();
  Quat wr = Rotation();
  // The list being erased from may hold the last owning pointer; `self` keeps this object alive
  // until it is in its new list.
  auto self = shared_from_this();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  } else if (scene_) {
    auto& roots = scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), self), roots.end());
  }
  parent_ = parent;
  // Must follow the change of parent_, so that the next read works the world placement out from
  // the new parent.
  Moved();
  if (parent) {
    parent->children_.push_back(self);
    if (engine_ && parent->scene_ != scene_) engine_->Objects().State().SetSceneRecursive(this, parent->scene_);
  } else if (scene_) {
    scene_->roots_.push_back(self);
  }
  // Only position and rotation are restored. The local scale stays as it was, so the world scale
  // may change with the parent.
  if (keepWorld) {
    SetPosition(wp);
    SetRotation(wr);
  }
  if (engine_ && !destroyed_) engine_->Objects().State().OnActiveChanged(this);
}

void Entity::WorkOutWorld() const {
  if (!parent_) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    const Entity& p = *parent_;
    // The parent is brought up to date first, so a known placement implies known placements all
    // the way up. ForgetWorld relies on this when it stops at an unknown object.
    p.UpdateWorld();
    // A parent at (10,0,0) with scale 2 and no rotation puts local (1,0,0) at (12,0,0).
    worldPosition_ = p.worldPosition_ + p.worldRotation_ * Scale(p.worldScale_, localPosition_);
    worldRotation_ = Normalized(p.worldRotation_ * localRotation_);
    worldScale_ = Scale(p.worldScale_, localScale_);
  }
  worldKnown_ = true;
}

Vec3 Entity::TransformPoint(Vec3 local) const {
  UpdateWorld();
  return worldPosition_ + worldRotation_ * Scale(worldScale_, local);
}

Vec3 Entity::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse order: offset, rotation, then scale.
  Vec3 d = Rotation().Conjugate() * (world - Position());
  Vec3 s = LossyScale();
  // An axis with zero scale cannot be inverted and gives 0 instead of a division by zero.
  return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Entity::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Moved();
}

void Entity::SetRotation(Quat world) {
  // World is parent times local, so local is the parent's inverse times world; the conjugate is
  // that inverse because the rotation is unit length.
  localRotation_ = parent_ ? Normalized(parent_->Rotation().Conjugate() * world) : Normalized(world);
  Moved();
}

void Entity::LookAt(Vec3 worldTarget) {
  Vec3 dir = worldTarget - Position();
  // A target at the object's own position gives no direction, so the rotation is left alone.
  if (Length(dir) > 1e-6f) SetRotation(Quat::LookRotation(dir));
}

Component* Entity::GetComponent(const ClassInfo& cls) const {
  for (auto& c : components_)
    if (c->IsAlive() && c->class_->IsA(cls)) return c.get();
  return nullptr;
}

Component* Entity::AddComponent(const ClassInfo& cls) { return engine_->Objects().State().AttachComponent(this, cls); }

}  // namespace outpost
