/*
 * Runs the life of entities and components: creation, activation, per-frame callbacks, spawning,
 * destruction and look-up. New or cloned entities go through Place, which links, indexes and then
 * activates them; activation runs OnCreate and OnEnable, and queues OnStart for FlushStarts, after
 * which a component joins the per-frame lists. Destroy only queues, and SweepDestroyed does the
 * work later. Callbacks may change almost anything here, so loops work on copies, swapped queues
 * or indices, and state is checked again after each callback.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Scheduler.h"
#include "platform/core/WorldState.h"

namespace outpost {

namespace {
// Game time is a sum of float frame steps; a destruction due at 0.5 s must happen in the
// thirtieth frame at 60 frames per second even when the sum comes out a hair short.
constexpr double kTimeSlack = 1e-7;
}  // namespace

// The entity can be null for a component that has been detached, so its path is then logged as a
// question mark.
void LogCallbackFailure(const char* moment, const Component& c, const char* what) {
  Entity* e = c.GetEntity();
  if (what)
    LogLine(std::string("Engine: ") + c.Class().name + "." + moment + " on '" + (e ? e->Path() : std::string("?")) +
            "' failed: " + what);
  else
    LogLine(std::string("Engine: ") + c.Class().name + "." + moment + " failed");
}

World::World(Engine& engine) : state_(std::make_unique<WorldState>(engine)) {}
World::~World() = default;

// ---- Per-frame lists ---------------------------------------------------------------

void WorldState::RunPhase(Phase phase) {
  auto& list = lists[phase];
  // Indexed, with the size read each time, because a callback can append to this list by
  // re-enabling a started component. The newcomer is then called in this same pass.
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    try {
      switch (phase) {
        case kUpdate: c->OnUpdate(); break;
        case kLate: c->OnLateUpdate(); break;
        case kFixed: c->OnFixedUpdate(); break;
      }
    } catch (const std::exception& ex) {
      LogLine(std::string("Engine: ") + c->class_->name + " update on '" + (c->entity_ ? c->entity_->Path() : "?") +
              "' failed: " + ex.what());
    }
  }
  if (listDirty[phase]) {
    // Removals left holes; close them and renumber, keeping the order.
    size_t out = 0;
    // For example [A, null, C] becomes [A, C] and C's slot goes from 2 to 1. The slots must match
    // the positions, since RemoveFromLists clears entries by slot.
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (!c) continue;
      int32_t& slot = phase == kUpdate ? c->updateSlot_ : phase == kLate ? c->lateSlot_ : c->fixedSlot_;
      slot = static_cast<int32_t>(out);
      list[out++] = c;
    }
    list.resize(out);
    listDirty[phase] = false;
  }
}

void WorldState::FlushStarts() {
  while (!startQueue.empty()) {
    // OnStart may enable further components, which land in startQueue; the outer loop repeats
    // until no start is left, so they start in this same flush.
    startBatch.clear();
    startBatch.swap(startQueue);
    for (auto& w : startBatch) {
      auto c = w.lock();
      // A component disabled before its start is dropped here and queued again by StartRunning
      // when it is next enabled. The started_ test also covers one queued twice by being switched
      // off and on.
      if (!c || !c->IsAlive() || !c->running_ || c->started_) continue;
      c->started_ = true;
      Guard("OnStart", c.get(), [&] { c->OnStart(); });
      // OnStart may have disabled or destroyed its own component, which must then stay off the
      // lists.
      if (c->running_ && c->IsAlive()) AddToLists(c.get());
    }
    startBatch.clear();
  }
}

void WorldState::AddToLists(Component* c) {
  const ClassInfo& cls = *c->class_;
  auto add = [&](Phase p, int32_t& slot) {
    // A slot of 0 or more means already listed, so adding twice does nothing.
    if (slot >= 0) return;
    slot = static_cast<int32_t>(lists[p].size());
    lists[p].push_back(c);
  };
  if (cls.hasUpdate) add(kUpdate, c->updateSlot_);
  if (cls.hasLateUpdate) add(kLate, c->lateSlot_);
  if (cls.hasFixedUpdate) add(kFixed, c->fixedSlot_);
}

void WorldState::RemoveFromLists(Component* c) {
  auto remove = [&](Phase p, int32_t& slot) {
    if (slot < 0) return;
    // Leaves a hole instead of erasing, because RunPhase may be walking this list and erasing
    // would make it skip the next component. RunPhase closes the holes after its pass.
    lists[p][static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    listDirty[p] = true;
  };
  remove(kUpdate, c->updateSlot_);
  remove(kLate, c->lateSlot_);
  remove(kFixed, c->fixedSlot_);
}

// ---- Lifecycle -----------------------------------------------------------------------

void WorldState::StartRunning(Component* c) {
  // Set before OnEnable, so that a component which disables itself there is seen as running and
  // goes through StopRunning.
  c->running_ = true;
  Guard("OnEnable", c, [&] { c->OnEnable(); });
  if (!c->running_ || !c->IsAlive()) return;  // disabled again while enabling
  // OnStart runs once in a component's life, so one that has already started goes straight back to
  // the lists.
  if (c->started_)
    AddToLists(c);
  else
    startQueue.push_back(c->weak_from_this());
}

void WorldState::StopRunning(Component* c) {
  c->running_ = false;
  RemoveFromLists(c);
  Guard("OnDisable", c, [&] { c->OnDisable(); });
}

void WorldState::OnEnabledChanged(Component* c) {
  Entity* e = c->entity_;
  // Before creation or while the entity is inactive, only the flag changes; OnActiveChanged reads
  // enabled_ when the entity becomes active.
  if (!e || !c->created_ || !e->activeInHierarchy_) return;
  if (c->enabled_ && !c->running_)
    StartRunning(c);
  else if (!c->enabled_ && c->running_)
    StopRunning(c);
}

void WorldState::OnActiveChanged(Entity* e) {
  // An entity is active only if it and its ancestors are, and only in a loaded scene. A child with
  // activeSelf_ set under an inactive parent stays inactive until the parent changes and the
  // recursion below reaches it.
  bool should = e->activeSelf_ && !e->isTemplate_ && !e->destroyed_ && e->scene_ && e->scene_->loaded_ &&
                (e->parent_ ? e->parent_->activeInHierarchy_ : true);
  // No change here means none below either, so the walk ends without repeating callbacks.
  if (should == e->activeInHierarchy_) return;
  e->activeInHierarchy_ = should;
  auto keep = e->shared_from_this();
  if (should) {
    // Indexed because OnCreate may attach components to this entity and so reallocate the array.
    for (size_t i = 0; i < e->components_.size(); ++i) {
      Component* c = e->components_[i].get();
      if (!c->IsAlive()) continue;
      // OnCreate runs at the first activation, even for a disabled component; only OnEnable waits
      // for enabled_.
      if (!c->created_) {
        c->created_ = true;
        Guard("OnCreate", c, [&] { c->OnCreate(); });
      }
      if (!e->activeInHierarchy_) return;  // deactivated by its own creation step
      if (c->enabled_ && !c->running_ && c->IsAlive()) StartRunning(c);
      if (!e->activeInHierarchy_) return;
    }
  } else {
    for (size_t i = 0; i < e->components_.size(); ++i) {
      Component* c = e->components_[i].get();
      if (c->running_) StopRunning(c);
      // Sequences are stopped even for a component that was not running, since a disabled one can
      // still own some.
      c->StopAllSequences();
    }
  }
  // A copy, because callbacks may add, remove or reparent children during the walk; a child that
  // has moved elsewhere meanwhile is skipped.
  auto children = e->children_;
  for (auto& child : children) {
    if (child->parent_ != e) continue;
    OnActiveChanged(child.get());
  }
}

void WorldState::OnTagChanged(Entity* e, const std::string& oldTag) {
  if (auto it = byTag.find(oldTag); it != byTag.end()) std::erase(it->second, e);
  byTag[e->tag_].push_back(e);
}

std::shared_ptr<Entity> WorldState::NewEntity(std::string name) {
  std::shared_ptr<Entity> e(new Entity());
  e->id_ = nextEntityId++;
  e->name_ = std::move(name);
  e->engine_ = &engine;
  return e;
}

void WorldState::SetSceneRecursive(Entity* e, Scene* s) {
  e->scene_ = s;
  for (auto& c : e->children_) SetSceneRecursive(c.get(), s);
}

// Indexes a whole subtree. Each component is listed under its own class and every base class, so a
// search for a base also finds derived components.
void WorldState::Register(Entity* e) {
  byId[e->id_] = e->weak_from_this();
  if (e->isTemplate_) {
    // Templates are found by id only (a spawned copy may refer to another template), never
    // by tag or type.
    for (auto& child : e->children_) Register(child.get());
    return;
  }
  byTag[e->tag_].push_back(e);
  for (auto& c : e->components_)
    for (const ClassInfo* k = c->class_; k; k = k->base) byClass[k].push_back(c.get());
  for (auto& child : e->children_) Register(child.get());
}

void WorldState::Unindex(Entity* e) {
  byId.erase(e->id_);
  // During a teardown the tag list keeps its raw pointer, and tornEntities keeps the entity alive
  // so that the pointer stays valid until EndTeardown removes it.
  if (teardown > 0)
    tornEntities.push_back(e->shared_from_this());
  else if (auto it = byTag.find(e->tag_); it != byTag.end())
    std::erase(it->second, e);
}

void WorldState::EndTeardown() {
  // Teardowns nest, and only the outermost one cleans up: one pass over each list replaces a
  // search for every destroyed object.
  if (--teardown > 0) return;
  if (!tornEntities.empty())
    for (auto& [tag, list] : byTag) std::erase_if(list, [](const Entity* e) { return e->destroyed_; });
  if (!tornComponents.empty())
    for (auto& [cls, list] : byClass) std::erase_if(list, [](const Component* c) { return c->destroyed_; });
  // Released last, after no index list points at these objects any more.
  tornEntities.clear();
  tornComponents.clear();
}

// Returns null for a class without a create function. On an active entity OnCreate and OnEnable
// have run by the time this returns; otherwise they wait for OnActiveChanged.
Component* WorldState::AttachComponent(Entity* e, const ClassInfo& cls) {
  if (!cls.create) {
    LogLine("Engine: class " + cls.name + " cannot be created (abstract)");
    return nullptr;
  }
  auto c = cls.create();
  c->entity_ = e;
  c->engine_ = &engine;
  c->class_ = &cls;
  e->components_.push_back(c);
  Component* raw = c.get();
  if (!e->isTemplate_ && e->scene_) {
    for (const ClassInfo* k = &cls; k; k = k->base) byClass[k].push_back(raw);
    if (e->activeInHierarchy_) {
      raw->created_ = true;
      Guard("OnCreate", raw, [&] { raw->OnCreate(); });
      if (raw->IsAlive() && raw->enabled_ && e->activeInHierarchy_ && !raw->running_) StartRunning(raw);
    }
  }
  return raw;
}

// Entities without a parent go to the active scene, or to the persistent one while no scene is
// active.
Scene* WorldState::RootScene() const {
  SceneLoader& scenes = engine.Scenes();
  return scenes.ActiveScene() ? scenes.ActiveScene() : &scenes.PersistentScene();
}

Entity* World::CreateEntity(std::string name, Entity* parent) {
  WorldState& w = *state_;
  auto e = w.NewEntity(std::move(name));
  // A child made under a template is a template too, so it gets no callbacks and is found by id
  // only.
  e->isTemplate_ = parent && parent->isTemplate_;
  return w.Place(std::move(e), parent);
}

Entity* WorldState::Place(std::shared_ptr<Entity> e, Entity* parent) {
  Scene* scene = parent ? parent->scene_ : RootScene();
  SetSceneRecursive(e.get(), scene);
  if (parent) {
    e->parent_ = parent;
    e->Moved();
    parent->children_.push_back(e);
  } else {
    scene->roots_.push_back(e);
  }
  // Indexed before activation, so that creation callbacks can already find this entity and its
  // children by id, tag or class.
  Register(e.get());
  OnActiveChanged(e.get());
  return e.get();
}

// ---- Spawning ------------------------------------------------------------------------

std::shared_ptr<Entity> WorldState::CloneTree(const Entity& src, std::unordered_map<uint64_t, Entity*>& remap,
                                              std::vector<std::pair<const Component*, Component*>>& pairs) {
  // The template mark is not copied, so a copy spawned from a template can become active.
  auto e = NewEntity(src.name_);
  e->tag_ = src.tag_;
  e->layer_ = src.layer_;
  e->activeSelf_ = src.activeSelf_;
  e->localPosition_ = src.localPosition_;
  e->localRotation_ = src.localRotation_;
  e->localScale_ = src.localScale_;
  // Maps each source id to its copy, so that references inside the tree can be pointed at the
  // copies instead of the originals.
  remap[src.id_] = e.get();
  for (auto& c : src.components_) {
    if (!c->IsAlive() || !c->class_->create) continue;
    auto copy = c->class_->create();
    copy->entity_ = e.get();
    copy->engine_ = &engine;
    copy->class_ = c->class_;
    copy->enabled_ = c->enabled_;
    e->components_.push_back(copy);
    // Only the pairs are noted here; Spawn copies the fields once the whole tree exists, so a
    // field may refer to an entity cloned later than its own.
    pairs.emplace_back(c.get(), copy.get());
  }
  for (auto& child : src.children_) {
    if (!child->IsAlive()) continue;
    auto cc = CloneTree(*child, remap, pairs);
    cc->parent_ = e.get();
    e->children_.push_back(cc);
  }
  return e;
}

Entity* World::Spawn(const Entity& original, Entity* parent) {
  WorldState& w = *state_;
  std::unordered_map<uint64_t, Entity*> remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  auto root = w.CloneTree(original, remap, pairs);
  CodecContext ctx;
  ctx.engine = &w.engine;
  ctx.scene = original.scene_;
  ctx.remap = &remap;
  for (auto& [from, to] : pairs) {
    for (const FieldInfo* f : to->class_->AllFields()) {
      // Computed fields are not copied to the new component.
      if (f->computed) continue;
      // Errors pile up in one context; remembering the count before each field lets the loop below
      // log only those this field added.
      size_t before = ctx.errors.size();
      f->set(*to, f->get(*from), ctx);
      for (size_t i = before; i < ctx.errors.size(); ++i)
        LogLine("Engine: spawning '" + original.name_ + "': " + to->class_->name + "." + f->name + ": " + ctx.errors[i]);
    }
  }
  return w.Place(std::move(root), parent);
}

Entity* World::Spawn(const Entity& original, Vec3 position, Quat rotation, Entity* parent) {
  // Placed before it becomes active, so its creation steps see where it stands.
  bool wasActive = original.activeSelf_;
  // CloneTree copies activeSelf_, so with it cleared the copy is placed inactive and no creation
  // step runs before the position is set.
  const_cast<Entity&>(original).activeSelf_ = false;
  Entity* e = Spawn(original, parent);
  const_cast<Entity&>(original).activeSelf_ = wasActive;
  e->SetPosition(position);
  e->SetRotation(rotation);
  e->MarkTeleported();
  e->activeSelf_ = wasActive;
  // The flag alone starts nothing; this call runs the creation steps now that the entity stands in
  // its place.
  state_->OnActiveChanged(e);
  return e;
}

// ---- Destruction ---------------------------------------------------------------------

void World::Destroy(Entity* entity, float delaySeconds) {
  if (!entity || entity->destroyed_) return;
  WorldState& w = *state_;
  if (delaySeconds > 0) {
    // A delay of 0.5 s asked for at game time 2.0 falls due at 2.5. The weak pointer lets the
    // entity go earlier by another route, and pendingDestroy_ stays unset so that an undelayed
    // Destroy can still overtake this one.
    w.delayedDestroys.push_back({w.engine.GetTime().time + delaySeconds, entity->weak_from_this()});
    return;
  }
  if (entity->pendingDestroy_) return;
  entity->pendingDestroy_ = true;
  w.destroyQueue.push_back(entity->weak_from_this());
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  // The same component may be queued twice; DestroyComponentNow returns at once for one already
  // destroyed.
  state_->componentDestroyQueue.push_back(component->weak_from_this());
}

void World::DestroyImmediate(Entity* entity) {
  // Skips the queue, so OnDisable and OnDestroy run inside this call and the entity is out of the
  // world when it returns.
  if (entity) state_->DestroyNow(entity);
}

void WorldState::SweepDestroyed(double now) {
  if (!delayedDestroys.empty()) {
    for (auto& d : delayedDestroys)
      if (d.due <= now + kTimeSlack)
        if (auto e = d.target.lock()) engine.Objects().Destroy(e.get());
    // Uses the same due test as the loop above, so each entry handed over is also dropped, along
    // with those whose entity is already gone.
    std::erase_if(delayedDestroys,
                  [&](const DelayedDestroy& d) { return d.due <= now + kTimeSlack || d.target.expired(); });
  }

  // Destroy steps may mark more objects; those go in the same sweep.
  while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
    std::vector<std::weak_ptr<Component>> comps;
    // Swapped out because OnDestroy may queue more; those go to the emptied member queue and are
    // taken by the next turn of the outer loop.
    comps.swap(componentDestroyQueue);
    for (auto& w : comps)
      if (auto c = w.lock()) DestroyComponentNow(c.get(), true);
    std::vector<std::weak_ptr<Entity>> queue;
    queue.swap(destroyQueue);
    for (auto& w : queue)
      if (auto e = w.lock()) DestroyNow(e.get());
  }
}

void WorldState::DestroyComponentNow(Component* c, bool detach) {
  if (c->destroyed_) return;
  // Holds the component until the end, as erasing it from its entity may drop the last other
  // reference.
  auto keep = c->shared_from_this();
  if (c->running_) StopRunning(c);
  c->StopAllSequences();
  // Runs only if OnCreate did, and while entity_ is still set, so the callback can reach its
  // entity.
  if (c->created_) Guard("OnDestroy", c, [&] { c->OnDestroy(); });
  c->StopAllSequences();  // in case its destroy step started one
  c->destroyed_ = true;
  engine.Calls().Cancel(*c, {}, true);
  if (teardown > 0)
    tornComponents.push_back(keep);
  else
    for (const ClassInfo* k = c->class_; k; k = k->base)
      if (auto it = byClass.find(k); it != byClass.end()) std::erase(it->second, c);
  Entity* e = c->entity_;
  c->entity_ = nullptr;
  // DestroyNow passes detach as false because it is looping over this very array and clears it
  // afterwards.
  if (detach && e) std::erase(e->components_, keep);
}

void WorldState::DestroyNow(Entity* e) {
  if (e->destroyed_) return;
  auto keep = e->shared_from_this();
  // Disable first, as a deactivation would, then destroy children before their parent.
  if (e->activeInHierarchy_) {
    // Clearing activeSelf_ makes OnActiveChanged switch off the whole subtree, so every OnDisable
    // in it comes before the first OnDestroy. The flag is then put back, so later callbacks read
    // its real value.
    bool self = e->activeSelf_;
    e->activeSelf_ = false;
    OnActiveChanged(e);
    e->activeSelf_ = self;
  }
  // Copied because each child erases itself from children_ as it is destroyed.
  auto children = e->children_;
  for (auto& child : children) DestroyNow(child.get());
  for (size_t i = 0; i < e->components_.size(); ++i) DestroyComponentNow(e->components_[i].get(), false);
  e->destroyed_ = true;
  Unindex(e);
  if (e->parent_) {
    std::erase(e->parent_->children_, keep);
    e->parent_ = nullptr;
    e->Moved();
  } else if (e->scene_) {
    // The entity may be listed as a root or as a template, so both lists are searched; erasing
    // from the one without it does nothing.
    std::erase(e->scene_->roots_, keep);
    std::erase(e->scene_->templates_, keep);
  }
  e->components_.clear();
  e->children_.clear();
}

void World::DontDestroyOnLoad(Entity* entity) {
  if (!entity || entity->destroyed_) return;
  // Only root entities are listed by a scene, so a child leaves its parent first. Its own children
  // move along with it.
  if (entity->parent_) entity->SetParent(nullptr);
  Scene& persistent = state_->engine.Scenes().PersistentScene();
  if (entity->scene_ == &persistent) return;
  auto keep = entity->shared_from_this();
  if (entity->scene_) std::erase(entity->scene_->roots_, keep);
  persistent.roots_.push_back(keep);
  // No activation step runs here, so running components carry on undisturbed.
  state_->SetSceneRecursive(entity, &persistent);
}

// ---- Look-ups ------------------------------------------------------------------------

Entity* World::FindById(uint64_t id) const {
  auto it = state_->byId.find(id);
  if (it == state_->byId.end()) return nullptr;
  auto e = it->second.lock();
  // An entity that is already destroyed but still held by someone also counts as not found.
  return e && e->IsAlive() ? e.get() : nullptr;
}

Entity* World::FindWithTag(std::string_view tag) const {
  auto it = state_->byTag.find(tag);
  if (it == state_->byTag.end()) return nullptr;
  // The first match in list order wins, which is the order in which entities were registered or
  // given the tag.
  for (Entity* e : it->second)
    if (e->activeInHierarchy_ && !e->destroyed_) return e;
  return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<Entity*>& out, bool includeInactive) const {
  // Cleared first, so the result is empty for an unknown tag and a caller can reuse one buffer.
  out.clear();
  auto it = state_->byTag.find(tag);
  if (it == state_->byTag.end()) return;
  for (Entity* e : it->second)
    if (!e->destroyed_ && (includeInactive || e->activeInHierarchy_)) out.push_back(e);
}

std::vector<Entity*> World::FindAllWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<Entity*> out;
  FindAllWithTag(tag, out, includeInactive);
  return out;
}

const std::vector<Component*>* World::Indexed(const ClassInfo& cls) const {
  auto it = state_->byClass.find(&cls);
  // Null when no component of the class was ever indexed. During a teardown the list can still
  // hold destroyed components, so callers filter what they read.
  return it == state_->byClass.end() ? nullptr : &it->second;
}

bool World::Usable(const Component& c, bool includeInactive) {
  return c.IsAlive() && c.entity_ && (includeInactive || c.entity_->activeInHierarchy_);
}

Component* World::FindComponent(const ClassInfo& cls, bool includeInactive) const {
  if (const auto* list = Indexed(cls))
    for (Component* c : *list)
      if (Usable(*c, includeInactive)) return c;
  return nullptr;
}

Component* World::FindRunning(const ClassInfo& cls) const {
  if (const auto* list = Indexed(cls))
    for (Component* c : *list)
      if (c->IsRunning() && c->IsAlive()) return c;
  return nullptr;
}

void World::FindComponents(const ClassInfo& cls, std::vector<Component*>& out, bool includeInactive) const {
  out.clear();
  ForEachComponent(cls, includeInactive, [&](Component* c) { out.push_back(c); });
}

std::vector<Component*> World::FindComponents(const ClassInfo& cls, bool includeInactive) const {
  std::vector<Component*> out;
  FindComponents(cls, out, includeInactive);
  return out;
}

// ---- Operations by name --------------------------------------------------------------

bool World::CallOp(Component& target, std::string_view op, const OpArg& arg, std::string& error) {
  const OpInfo* info = target.class_->FindOp(op);
  if (!info) {
    error = target.class_->name + " has no operation " + std::string(op);
    return false;
  }
  // Starts as false, so an operation that throws before returning is not reported as a success.
  bool ok = false;
  state_->Guard(info->name.c_str(), &target, [&] { ok = info->call(target, arg, error); });
  return ok;
}

bool World::SendMessage(Entity* target, std::string_view name) { return SendMessage(target, name, OpArg{}); }

bool World::SendMessage(Entity* target, std::string_view name, const OpArg& arg) {
  if (!target || target->destroyed_) return false;
  bool any = false;
  // The copy holds references, so a handler may add or remove components without upsetting the
  // loop, and one destroyed on the way is skipped below.
  auto comps = target->components_;
  for (auto& c : comps) {
    // Components without the operation are passed over silently; the result is true once at least
    // one component has carried it out.
    if (!c->IsAlive() || !c->class_->FindOp(name)) continue;
    std::string error;
    if (CallOp(*c, name, arg, error))
      any = true;
    else if (!error.empty())
      LogLine("Engine: message " + std::string(name) + " to '" + target->Path() + "': " + error);
  }
  return any;
}

}  // namespace outpost
