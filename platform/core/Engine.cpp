#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/SceneBuilder.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

namespace {
Engine* g_current = nullptr;
// Game time is a sum of float frame steps; a call due at 0.5 s must run in the thirtieth
// frame at 60 frames per second even when the sum comes out a hair short.
constexpr double kTimeSlack = 1e-7;
}  // namespace

Engine* Engine::Current() { return g_current; }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      clock_(config_.clockStart ? DeviceClock(*config_.clockStart) : DeviceClock()) {
  g_current = this;
  app_.SetLaunchBrowser(!config_.headless);
  if (config_.dataDir.empty())
    store_ = std::make_unique<SettingsStore>();
  else
    store_ = SettingsStore::Open(config_.dataDir);
  // The store logs its own recovery message; the game shows RecoveryMessage() to the player.
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistent_->loaded_ = true;

  // The build list gives every scene its index.
  std::ifstream in(config_.contentDir + "/scenes/build.json");
  if (in) {
    try {
      Json j = Json::parse(in);
      for (auto& s : j.at("scenes")) buildList_.push_back(s.get<std::string>());
    } catch (const std::exception& e) {
      LogLine(std::string("Engine: content/scenes/build.json is unreadable: ") + e.what());
    }
  }
}

Engine::~Engine() {
  Shutdown();
  // Owned systems go last, newest first, once nothing can call them.
  systems_.clear();
  while (!owned_.empty()) owned_.pop_back();
  if (g_current == this) g_current = nullptr;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  UnloadActive();
  if (persistent_) {
    auto roots = persistent_->roots_;
    for (auto& r : roots) DestroyNow(r.get());
    for (auto* s : systems_) s->SceneUnloaded(*this, *persistent_);
  }
  if (store_) store_->Commit();
}

// ---- Frame -------------------------------------------------------------------------

void Engine::RunFrame(double unscaledSeconds) {
  // 1. Time.
  double real = std::max(0.0, unscaledSeconds);
  double dt = std::min(real, static_cast<double>(time_.maximumDeltaTime));
  time_.unscaledDeltaTime = static_cast<float>(dt);
  time_.deltaTime = static_cast<float>(dt * time_.timeScale);
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += real;
  time_.time += dt * time_.timeScale;
  clock_.AdvanceSimulated(real);
  sequences_.SetClocks(time_.time, time_.realtimeSinceStartup, time_.frameCount);

  // 2. Input and other early systems.
  for (auto* s : systems_) s->BeginFrame(*this);

  // 3. Starts.
  FlushStarts();

  // 4. Physics steps from game time; a long frame catches up a bounded number of steps.
  accumulator_ += dt * time_.timeScale;
  int steps = 0;
  const double step = time_.fixedDeltaTime;
  if (step > 0) {
    while (accumulator_ >= step - 1e-9 && steps < time_.maxStepsPerFrame) {
      time_.inFixedStep = true;
      float frameDelta = time_.deltaTime;
      time_.deltaTime = static_cast<float>(step);
      RunPhase(kFixed);
      for (auto* s : systems_) s->FixedStep(*this, static_cast<float>(step));
      time_.deltaTime = frameDelta;
      time_.inFixedStep = false;
      time_.fixedTime += step;
      accumulator_ -= step;
      ++steps;
    }
    if (steps == time_.maxStepsPerFrame && accumulator_ > step) accumulator_ = 0;
  }

  // 5. Starts of components that became active during physics.
  FlushStarts();
  // 6. Frame updates.
  RunPhase(kUpdate);
  // 7. Timed sequences and scheduled calls that are due.
  sequences_.RunDue(time_.time, time_.realtimeSinceStartup, time_.frameCount);
  RunInvokes();
  // 8.
  for (auto* s : systems_) s->AfterUpdate(*this);
  // 9. After-movement updates.
  RunPhase(kLate);
  // 10. UI.
  for (auto* s : systems_) s->UiPass(*this);
  // 11. Destruction marked during the frame.
  SweepDestroyed();
  // 12. Scene switches.
  AdvanceAsyncLoads();
  SwitchScenes();
  // 13. One transaction for every settings write of the frame.
  store_->Commit();
  // 14. Drawing.
  for (auto* s : systems_) s->EndFrame(*this);
  ++time_.frameCount;
  sequences_.EndFrame();
}

bool Engine::Guard(const char* moment, Component* c, const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    LogLine(std::string("Engine: ") + c->class_->name + "." + moment + " on '" +
            (c->entity_ ? c->entity_->Path() : std::string("?")) + "' failed: " + e.what());
  } catch (...) {
    LogLine(std::string("Engine: ") + c->class_->name + "." + moment + " failed");
  }
  return false;
}

void Engine::RunPhase(Phase phase) {
  auto& list = lists_[phase];
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    try {
      switch (phase) {
        case kUpdate: c->OnUpdate(); break;
        case kLate: c->OnLateUpdate(); break;
        case kFixed: c->OnFixedUpdate(); break;
      }
    } catch (const std::exception& e) {
      LogLine(std::string("Engine: ") + c->class_->name + " update on '" + (c->entity_ ? c->entity_->Path() : "?") +
              "' failed: " + e.what());
    }
  }
  if (listDirty_[phase]) {
    // Removals left holes; close them and renumber, keeping the order.
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (!c) continue;
      int32_t& slot = phase == kUpdate ? c->updateSlot_ : phase == kLate ? c->lateSlot_ : c->fixedSlot_;
      slot = static_cast<int32_t>(out);
      list[out++] = c;
    }
    list.resize(out);
    listDirty_[phase] = false;
  }
}

void Engine::FlushStarts() {
  while (!startQueue_.empty()) {
    std::vector<std::weak_ptr<Component>> queue;
    queue.swap(startQueue_);
    for (auto& w : queue) {
      auto c = w.lock();
      if (!c || !c->IsAlive() || !c->running_ || c->started_) continue;
      c->started_ = true;
      Guard("OnStart", c.get(), [&] { c->OnStart(); });
      if (c->running_ && c->IsAlive()) AddToLists(c.get());
    }
  }
}

// ---- Lifecycle -----------------------------------------------------------------------

void Engine::AddToLists(Component* c) {
  const ClassInfo& cls = *c->class_;
  auto add = [&](Phase p, int32_t& slot) {
    if (slot >= 0) return;
    slot = static_cast<int32_t>(lists_[p].size());
    lists_[p].push_back(c);
  };
  if (cls.hasUpdate) add(kUpdate, c->updateSlot_);
  if (cls.hasLateUpdate) add(kLate, c->lateSlot_);
  if (cls.hasFixedUpdate) add(kFixed, c->fixedSlot_);
}

void Engine::RemoveFromLists(Component* c) {
  auto remove = [&](Phase p, int32_t& slot) {
    if (slot < 0) return;
    lists_[p][static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    listDirty_[p] = true;
  };
  remove(kUpdate, c->updateSlot_);
  remove(kLate, c->lateSlot_);
  remove(kFixed, c->fixedSlot_);
}

void Engine::StartRunning(Component* c) {
  c->running_ = true;
  Guard("OnEnable", c, [&] { c->OnEnable(); });
  if (!c->running_ || !c->IsAlive()) return;  // disabled again while enabling
  if (c->started_)
    AddToLists(c);
  else
    startQueue_.push_back(c->weak_from_this());
}

void Engine::StopRunning(Component* c) {
  c->running_ = false;
  RemoveFromLists(c);
  Guard("OnDisable", c, [&] { c->OnDisable(); });
}

void Engine::OnEnabledChanged(Component* c) {
  Entity* e = c->entity_;
  if (!e || !c->created_ || !e->activeInHierarchy_) return;
  if (c->enabled_ && !c->running_)
    StartRunning(c);
  else if (!c->enabled_ && c->running_)
    StopRunning(c);
}

void Engine::OnActiveChanged(Entity* e) {
  bool should = e->activeSelf_ && !e->isTemplate_ && !e->destroyed_ && e->scene_ && e->scene_->loaded_ &&
                (e->parent_ ? e->parent_->activeInHierarchy_ : true);
  if (should == e->activeInHierarchy_) return;
  e->activeInHierarchy_ = should;
  auto keep = e->shared_from_this();
  if (should) {
    for (size_t i = 0; i < e->components_.size(); ++i) {
      Component* c = e->components_[i].get();
      if (!c->IsAlive()) continue;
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
      c->StopAllSequences();
    }
  }
  auto children = e->children_;
  for (auto& child : children) {
    if (child->parent_ != e) continue;
    OnActiveChanged(child.get());
  }
}

void Engine::OnTagChanged(Entity* e, const std::string& oldTag) {
  if (auto it = byTag_.find(oldTag); it != byTag_.end()) std::erase(it->second, e);
  byTag_[e->tag_].push_back(e);
}

std::shared_ptr<Entity> Engine::NewEntity(std::string name) {
  std::shared_ptr<Entity> e(new Entity());
  e->id_ = nextEntityId_++;
  e->name_ = std::move(name);
  e->engine_ = this;
  return e;
}

void Engine::SetSceneRecursive(Entity* e, Scene* s) {
  e->scene_ = s;
  for (auto& c : e->children_) SetSceneRecursive(c.get(), s);
}

void Engine::Register(Entity* e) {
  byId_[e->id_] = e->weak_from_this();
  if (e->isTemplate_) {
    // Templates are found by id only (a spawned copy may refer to another template), never
    // by tag or type.
    for (auto& child : e->children_) Register(child.get());
    return;
  }
  byTag_[e->tag_].push_back(e);
  for (auto& c : e->components_)
    for (const ClassInfo* k = c->class_; k; k = k->base) byClass_[k].push_back(c.get());
  for (auto& child : e->children_) Register(child.get());
}

void Engine::Unindex(Entity* e) {
  byId_.erase(e->id_);
  if (auto it = byTag_.find(e->tag_); it != byTag_.end()) std::erase(it->second, e);
}

Component* Engine::AttachComponent(Entity* e, const ClassInfo& cls) {
  if (!cls.create) {
    LogLine("Engine: class " + cls.name + " cannot be created (abstract)");
    return nullptr;
  }
  auto c = cls.create();
  c->entity_ = e;
  c->engine_ = this;
  c->class_ = &cls;
  e->components_.push_back(c);
  Component* raw = c.get();
  if (!e->isTemplate_ && e->scene_) {
    for (const ClassInfo* k = &cls; k; k = k->base) byClass_[k].push_back(raw);
    if (e->activeInHierarchy_) {
      raw->created_ = true;
      Guard("OnCreate", raw, [&] { raw->OnCreate(); });
      if (raw->IsAlive() && raw->enabled_ && e->activeInHierarchy_ && !raw->running_) StartRunning(raw);
    }
  }
  return raw;
}

Entity* Engine::CreateEntity(std::string name, Entity* parent) {
  auto e = NewEntity(std::move(name));
  Scene* scene = parent ? parent->scene_ : active_ ? active_.get() : persistent_.get();
  e->scene_ = scene;
  e->isTemplate_ = parent && parent->isTemplate_;
  if (parent) {
    e->parent_ = parent;
    parent->children_.push_back(e);
  } else {
    scene->roots_.push_back(e);
  }
  Register(e.get());
  OnActiveChanged(e.get());
  return e.get();
}

// ---- Spawning ------------------------------------------------------------------------

std::shared_ptr<Entity> Engine::CloneTree(const Entity& src, std::unordered_map<uint64_t, Entity*>& remap,
                                          std::vector<std::pair<const Component*, Component*>>& pairs) {
  auto e = NewEntity(src.name_);
  e->tag_ = src.tag_;
  e->layer_ = src.layer_;
  e->activeSelf_ = src.activeSelf_;
  e->localPosition_ = src.localPosition_;
  e->localRotation_ = src.localRotation_;
  e->localScale_ = src.localScale_;
  remap[src.id_] = e.get();
  for (auto& c : src.components_) {
    if (!c->IsAlive() || !c->class_->create) continue;
    auto copy = c->class_->create();
    copy->entity_ = e.get();
    copy->engine_ = this;
    copy->class_ = c->class_;
    copy->enabled_ = c->enabled_;
    e->components_.push_back(copy);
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

Entity* Engine::Spawn(const Entity& original, Entity* parent) {
  std::unordered_map<uint64_t, Entity*> remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  auto root = CloneTree(original, remap, pairs);
  CodecContext ctx;
  ctx.engine = this;
  ctx.scene = original.scene_;
  ctx.remap = &remap;
  for (auto& [from, to] : pairs) {
    for (const FieldInfo* f : to->class_->AllFields()) {
      size_t before = ctx.errors.size();
      f->set(*to, f->get(*from), ctx);
      for (size_t i = before; i < ctx.errors.size(); ++i)
        LogLine("Engine: spawning '" + original.name_ + "': " + to->class_->name + "." + f->name + ": " + ctx.errors[i]);
    }
  }
  Scene* scene = parent ? parent->scene_ : active_ ? active_.get() : persistent_.get();
  SetSceneRecursive(root.get(), scene);
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
  } else {
    scene->roots_.push_back(root);
  }
  Register(root.get());
  OnActiveChanged(root.get());
  return root.get();
}

Entity* Engine::Spawn(const Entity& original, Vec3 position, Quat rotation, Entity* parent) {
  // Placed before it becomes active, so its creation steps see where it stands.
  bool wasActive = original.activeSelf_;
  const_cast<Entity&>(original).activeSelf_ = false;
  Entity* e = Spawn(original, parent);
  const_cast<Entity&>(original).activeSelf_ = wasActive;
  e->SetPosition(position);
  e->SetRotation(rotation);
  e->MarkTeleported();
  e->activeSelf_ = wasActive;
  OnActiveChanged(e);
  return e;
}

// ---- Destruction ---------------------------------------------------------------------

void Engine::Destroy(Entity* entity, float delaySeconds) {
  if (!entity || entity->destroyed_) return;
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({time_.time + delaySeconds, entity->weak_from_this()});
    return;
  }
  if (entity->pendingDestroy_) return;
  entity->pendingDestroy_ = true;
  destroyQueue_.push_back(entity->weak_from_this());
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  componentDestroyQueue_.push_back(component->weak_from_this());
}

void Engine::DestroyImmediate(Entity* entity) {
  if (entity) DestroyNow(entity);
}

void Engine::SweepDestroyed() {
  for (auto& d : delayedDestroys_)
    if (d.due <= time_.time + kTimeSlack)
      if (auto e = d.target.lock()) Destroy(e.get());
  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) { return d.due <= time_.time + kTimeSlack || d.target.expired(); });

  // Destroy steps may mark more objects; those go in the same sweep.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<std::weak_ptr<Component>> comps;
    comps.swap(componentDestroyQueue_);
    for (auto& w : comps)
      if (auto c = w.lock()) DestroyComponentNow(c.get(), true);
    std::vector<std::weak_ptr<Entity>> queue;
    queue.swap(destroyQueue_);
    for (auto& w : queue)
      if (auto e = w.lock()) DestroyNow(e.get());
  }
}

void Engine::DestroyComponentNow(Component* c, bool detach) {
  if (c->destroyed_) return;
  auto keep = c->shared_from_this();
  if (c->running_) StopRunning(c);
  c->StopAllSequences();
  if (c->created_) Guard("OnDestroy", c, [&] { c->OnDestroy(); });
  c->StopAllSequences();  // in case its destroy step started one
  c->destroyed_ = true;
  CancelInvokes(c, {}, true);
  for (const ClassInfo* k = c->class_; k; k = k->base)
    if (auto it = byClass_.find(k); it != byClass_.end()) std::erase(it->second, c);
  Entity* e = c->entity_;
  c->entity_ = nullptr;
  if (detach && e) std::erase(e->components_, keep);
}

void Engine::DestroyNow(Entity* e) {
  if (e->destroyed_) return;
  auto keep = e->shared_from_this();
  // Disable first, as a deactivation would, then destroy children before their parent.
  if (e->activeInHierarchy_) {
    bool self = e->activeSelf_;
    e->activeSelf_ = false;
    OnActiveChanged(e);
    e->activeSelf_ = self;
  }
  auto children = e->children_;
  for (auto& child : children) DestroyNow(child.get());
  for (size_t i = 0; i < e->components_.size(); ++i) DestroyComponentNow(e->components_[i].get(), false);
  e->destroyed_ = true;
  Unindex(e);
  if (e->parent_) {
    std::erase(e->parent_->children_, keep);
    e->parent_ = nullptr;
  } else if (e->scene_) {
    std::erase(e->scene_->roots_, keep);
    std::erase(e->scene_->templates_, keep);
  }
  e->components_.clear();
  e->children_.clear();
}

void Engine::DontDestroyOnLoad(Entity* entity) {
  if (!entity || entity->destroyed_) return;
  if (entity->parent_) entity->SetParent(nullptr);
  if (entity->scene_ == persistent_.get()) return;
  auto keep = entity->shared_from_this();
  if (entity->scene_) std::erase(entity->scene_->roots_, keep);
  persistent_->roots_.push_back(keep);
  SetSceneRecursive(entity, persistent_.get());
}

// ---- Look-ups ------------------------------------------------------------------------

Entity* Engine::FindById(uint64_t id) const {
  auto it = byId_.find(id);
  if (it == byId_.end()) return nullptr;
  auto e = it->second.lock();
  return e && e->IsAlive() ? e.get() : nullptr;
}

Entity* Engine::FindWithTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  for (Entity* e : it->second)
    if (e->activeInHierarchy_ && !e->destroyed_) return e;
  return nullptr;
}

std::vector<Entity*> Engine::FindAllWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<Entity*> out;
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return out;
  for (Entity* e : it->second)
    if (!e->destroyed_ && (includeInactive || e->activeInHierarchy_)) out.push_back(e);
  return out;
}

Component* Engine::FindComponent(const ClassInfo& cls, bool includeInactive) const {
  auto it = byClass_.find(&cls);
  if (it == byClass_.end()) return nullptr;
  for (Component* c : it->second)
    if (c->IsAlive() && c->entity_ && (includeInactive || c->entity_->activeInHierarchy_)) return c;
  return nullptr;
}

std::vector<Component*> Engine::FindComponents(const ClassInfo& cls, bool includeInactive) const {
  std::vector<Component*> out;
  auto it = byClass_.find(&cls);
  if (it == byClass_.end()) return out;
  for (Component* c : it->second)
    if (c->IsAlive() && c->entity_ && (includeInactive || c->entity_->activeInHierarchy_)) out.push_back(c);
  return out;
}

// ---- Operations by name --------------------------------------------------------------

bool Engine::CallOp(Component& target, std::string_view op, const OpArg& arg, std::string& error) {
  const OpInfo* info = target.class_->FindOp(op);
  if (!info) {
    error = target.class_->name + " has no operation " + std::string(op);
    return false;
  }
  bool ok = false;
  Guard(info->name.c_str(), &target, [&] { ok = info->call(target, arg, error); });
  return ok;
}

bool Engine::SendMessage(Entity* target, std::string_view name, const OpArg& arg) {
  if (!target || target->destroyed_) return false;
  bool any = false;
  auto comps = target->components_;
  for (auto& c : comps) {
    if (!c->IsAlive() || !c->class_->FindOp(name)) continue;
    std::string error;
    if (CallOp(*c, name, arg, error))
      any = true;
    else if (!error.empty())
      LogLine("Engine: message " + std::string(name) + " to '" + target->Path() + "': " + error);
  }
  return any;
}

void Engine::ScheduleInvoke(Component* c, std::string_view op, double delay, double interval) {
  if (!c->class_->FindOp(op)) {
    LogLine("Engine: " + c->class_->name + " cannot schedule " + std::string(op) + ": no such operation");
    return;
  }
  invocations_.push_back({time_.time + std::max(0.0, delay), interval, invokeOrder_++, c->weak_from_this(),
                          std::string(op)});
}

void Engine::CancelInvokes(Component* c, std::string_view op, bool all) {
  for (auto& inv : invocations_)
    if (inv.target.lock().get() == c && (all || inv.op == op)) inv.cancelled = true;
}

bool Engine::HasInvoke(const Component* c, std::string_view op, bool any) const {
  for (auto& inv : invocations_)
    if (!inv.cancelled && inv.target.lock().get() == c && (any || inv.op == op)) return true;
  return false;
}

void Engine::RunInvokes() {
  if (invocations_.empty()) return;
  // Due calls run in the order of their due time, ties in the order they were scheduled.
  std::vector<size_t> due;
  for (size_t i = 0; i < invocations_.size(); ++i)
    if (!invocations_[i].cancelled && invocations_[i].due <= time_.time + kTimeSlack) due.push_back(i);
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    auto& x = invocations_[a];
    auto& y = invocations_[b];
    return x.due != y.due ? x.due < y.due : x.order < y.order;
  });
  for (size_t i : due) {
    Invocation& inv = invocations_[i];  // looked up again: calls may schedule more
    if (inv.cancelled) continue;         // cancelled by an earlier call of this batch
    auto c = inv.target.lock();
    std::string op = inv.op;
    if (inv.interval >= 0)
      inv.due += std::max(inv.interval, 1e-6);
    else
      inv.cancelled = true;
    if (!c || !c->IsAlive()) continue;
    std::string error;
    if (!CallOp(*c, op, {}, error) && !error.empty()) LogLine("Engine: scheduled " + op + ": " + error);
  }
  std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled || i.target.expired(); });
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused == appPaused_) return;
  appPaused_ = paused;
  // Every running component, in a stable order: by scene, then depth first.
  std::vector<std::weak_ptr<Component>> all;
  std::function<void(Entity*)> visit = [&](Entity* e) {
    for (auto& c : e->components_)
      if (c->running_) all.push_back(c);
    for (auto& ch : e->children_) visit(ch.get());
  };
  for (Scene* s : LoadedScenes())
    for (auto& r : s->roots_) visit(r.get());
  for (auto& w : all)
    if (auto c = w.lock(); c && c->IsAlive()) Guard("OnApplicationPause", c.get(), [&] { c->OnApplicationPause(paused); });
}

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }
void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

// ---- Scenes --------------------------------------------------------------------------

int Engine::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  if (active_) out.push_back(active_.get());
  out.push_back(persistent_.get());
  return out;
}

std::unique_ptr<Scene> Engine::BuildScene(const std::string& name, std::string& error) {
  SceneBuilder builder(*this);
  auto scene = builder.Build(name, BuildIndexOf(name), error);
  if (!scene) return nullptr;
  std::vector<std::string> errors;
  for (auto* s : systems_) s->SceneLoading(*this, *scene, errors);
  if (!errors.empty()) {
    error = errors.front();
    for (size_t i = 1; i < errors.size(); ++i) error += "\n" + errors[i];
    return nullptr;
  }
  return scene;
}

void Engine::UnloadActive() {
  if (!active_) return;
  std::unique_ptr<Scene> old = std::move(active_);
  auto roots = old->roots_;
  for (auto& r : roots) DestroyNow(r.get());
  auto templates = old->templates_;
  for (auto& t : templates) DestroyNow(t.get());
  old->loaded_ = false;
  for (auto* s : systems_) s->SceneUnloaded(*this, *old);
}

void Engine::Activate(std::unique_ptr<Scene> scene) {
  UnloadActive();
  active_ = std::move(scene);
  active_->loaded_ = true;
  for (auto& r : active_->roots_) Register(r.get());
  for (auto& t : active_->templates_) Register(t.get());
  auto roots = active_->roots_;
  for (auto& r : roots) OnActiveChanged(r.get());
  for (auto* s : systems_) s->SceneLoaded(*this, *active_);
}

bool Engine::LoadSceneNow(const std::string& name) {
  std::string error;
  auto scene = BuildScene(name, error);
  if (!scene) {
    lastLoadError_ = error;
    LogLine("Engine: scene \"" + name + "\" not loaded: " + error);
    return false;
  }
  lastLoadError_.clear();
  Activate(std::move(scene));
  return true;
}

void Engine::LoadScene(const std::string& name) { pendingSwitches_.push_back({name, nullptr}); }

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
    LogLine("Engine: no scene has build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(buildList_[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->sceneName = name;
  asyncLoads_.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
    auto load = std::make_shared<SceneLoad>();
    load->failed = true;
    load->done = true;
    load->error = "no scene has build index " + std::to_string(buildIndex);
    LogLine("Engine: " + load->error);
    return load;
  }
  return LoadSceneAsync(buildList_[static_cast<size_t>(buildIndex)]);
}

void Engine::AdvanceAsyncLoads() {
  // A load takes a few frames: the progress a loading bar shows moves in steps up to 0.9,
  // and the switch follows in the frame after that.
  for (auto& load : asyncLoads_) {
    if (load->done) continue;
    if (load->progress < 0.9f) {
      load->progress = std::min(0.9f, load->progress + 0.3f);
      if (load->progress >= 0.9f - 1e-6f) load->progress = 0.9f;
      continue;
    }
    if (load->allowActivation) {
      bool queued = false;
      for (auto& p : pendingSwitches_)
        if (p.load == load) queued = true;
      if (!queued) pendingSwitches_.push_back({load->sceneName, load});
    }
  }
  std::erase_if(asyncLoads_, [](const std::shared_ptr<SceneLoad>& l) { return l->done; });
}

void Engine::SwitchScenes() {
  if (pendingSwitches_.empty()) return;
  // The last request of the frame wins; earlier ones are reported as superseded.
  std::vector<PendingSwitch> switches;
  switches.swap(pendingSwitches_);
  PendingSwitch last = switches.back();
  for (size_t i = 0; i + 1 < switches.size(); ++i)
    if (switches[i].load && switches[i].load != last.load) {
      switches[i].load->failed = true;
      switches[i].load->done = true;
      switches[i].load->error = "superseded by another scene load";
    }
  bool ok = LoadSceneNow(last.name);
  if (last.load) {
    last.load->done = true;
    last.load->failed = !ok;
    if (ok)
      last.load->progress = 1.0f;
    else
      last.load->error = lastLoadError_;
  }
  std::erase_if(asyncLoads_, [](const std::shared_ptr<SceneLoad>& l) { return l->done; });
}

}  // namespace outpost
