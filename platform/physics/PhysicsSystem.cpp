/*
 * Keeps components and a PhysicsWorld in step. An enabled collider gets a Record, found through
 * its slot_, that remembers what the world was last told. FixedStep passes on what has changed
 * since, steps the world, writes simulated bodies back to their objects and then delivers trigger
 * events. Level geometry enters the same world once its scene has loaded, and queries tell it from
 * components by the user number. Trigger handlers may switch colliders on or off, so records are
 * brought up to date before handlers are called.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Scratch.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace outpost {

namespace {

// Collider users are record slots + 1; level geometry users carry this bit.
constexpr uint64_t kGeometryUser = 1ull << 63;

// An object's layer outside the world's range is brought to the nearest valid one, so -3 becomes
// 0.
int LayerOf(const Entity& e) { return std::clamp(e.Layer(), 0, kLayerCount - 1); }

std::string Who(const Collider& c) {
  return c.Class().name + " on '" + (c.GetEntity() ? c.GetEntity()->Path() : std::string("?")) + "'";
}

}  // namespace

// One registered collider. For a mover the CapsuleMover owns the world collider and `id` only
// repeats its handle; for the other roles the record's `id` is what Unregister destroys.
struct PhysicsSystem::Record {
  Collider* collider = nullptr;
  Role role = Role::Static;
  ColliderId id;
  std::unique_ptr<CapsuleMover> mover;
  Vec3 footOffset{};  // movers: the capsule's feet from the object's origin
  uint8_t lastFlags = 0;
  // What the world was last told, to notice changes.
  Vec3 lastPos{};
  Quat lastRot{};
  uint32_t placement = 0;
  ShapeKey key;
  int layer = 0;
  bool trigger = false;
  float mass = 0, drag = 0, angularDrag = 0;
  bool useGravity = true, kinematic = false;
  // Role::Body: the object's rigid body (ApplyRole keeps it; a body that goes away or stops
  // running changes the role first).
  Rigidbody* body = nullptr;
  // The object and its parents with their change counts when its placement was last read:
  // while they hold, the world placement (and scale) is the one last read.
  static constexpr int kChainDepth = 8;
  const Entity* chain[kChainDepth] = {};
  uint32_t chainChanges[kChainDepth] = {};
  int chainLength = -1;  // -1: not known (never read, or too deep to keep)
  Vec3 lastScale = Vec3::One();

  // The final test catches a parent added on top: a kept chain of two still matches entry by
  // entry, but the walk then ends on the new third object instead of null. A chain that got
  // shorter fails inside the loop, where null differs from the kept pointer before it is
  // dereferenced.
  bool SameChain(const Entity& e) const {
    if (chainLength < 0) return false;
    const Entity* x = &e;
    for (int i = 0; i < chainLength; ++i, x = x->Parent())
      if (x != chain[i] || x->TransformChanges() != chainChanges[i]) return false;
    return x == nullptr;
  }
  // Eight levels fit. A ninth object makes the chain unknown, and the placement is then read
  // afresh at each step.
  void KeepChain(const Entity& e) {
    int n = 0;
    for (const Entity* x = &e; x; x = x->Parent(), ++n) {
      if (n == kChainDepth) {
        chainLength = -1;
        return;
      }
      chain[n] = x;
      chainChanges[n] = x->TransformChanges();
    }
    chainLength = n;
  }
};

// One trigger event with its two components held by shared pointers, so that a handler removing
// one of them does not free it before the event is finished.
struct PhysicsSystem::Delivery {
  TriggerEvent::Kind kind;
  ColliderId a, b;
  std::shared_ptr<Collider> ca, cb;
};

// `ids` and `users` run parallel to the level's objects. `level` has to live as long as the
// entries in geometryUsers_, which point into it.
struct PhysicsSystem::SceneGeometry {
  std::shared_ptr<LevelGeometry> level;
  std::vector<ColliderId> ids;
  std::vector<size_t> users;
  bool installed = false;
};

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {}

// The components can outlive this system, and a slot left in them would refer to records that no
// longer exist.
PhysicsSystem::~PhysicsSystem() {
  // Components still registered forget their place in this world.
  for (auto& r : records_)
    if (r && r->collider) {
      r->collider->slot_ = -1;
      r->collider->id_ = {};
    }
}

// Comparing the stored pointer as well as the slot range keeps a slot that now belongs to another
// collider from being taken for this one's.
PhysicsSystem::Record* PhysicsSystem::RecordOf(const Collider& c) {
  if (c.slot_ < 0 || static_cast<size_t>(c.slot_) >= records_.size()) return nullptr;
  Record* r = records_[static_cast<size_t>(c.slot_)].get();
  return r && r->collider == &c ? r : nullptr;
}

const PhysicsSystem::Record* PhysicsSystem::RecordOf(const Collider& c) const {
  return const_cast<PhysicsSystem*>(this)->RecordOf(c);
}

// The order of the tests matters: a character mover stays a mover even beside a rigid body. A
// solid collider takes its own object's running body if that is unclaimed or already its own.
// Triggers and further colliders become followers, since AttachedRigidbody finds the same body for
// them.
PhysicsSystem::Role PhysicsSystem::RoleOf(Collider& c) const {
  if (dynamic_cast<CharacterMover*>(&c)) return Role::Mover;
  Entity* e = c.GetEntity();
  Rigidbody* own = e ? e->GetComponent<Rigidbody>() : nullptr;
  if (own && !own->IsRunning()) own = nullptr;
  if (own && !c.isTrigger && (!own->primary_ || own->primary_ == &c)) return Role::Body;
  return c.AttachedRigidbody() ? Role::Follower : Role::Static;
}

BodyKind PhysicsSystem::KindOf(const Record& r) const {
  switch (r.role) {
    case Role::Static: return BodyKind::Static;
    case Role::Follower:
    case Role::Mover: return BodyKind::Kinematic;
    case Role::Body: {
      Rigidbody* rb = r.collider->GetEntity() ? r.collider->GetEntity()->GetComponent<Rigidbody>() : nullptr;
      bool mesh = dynamic_cast<const MeshCollider*>(r.collider) != nullptr;  // never simulated
      // A mesh stays kinematic even when its body is not marked so.
      return !rb || rb->isKinematic || mesh ? BodyKind::Kinematic : BodyKind::Dynamic;
    }
  }
  return BodyKind::Static;
}

ColliderDesc PhysicsSystem::DescOf(Collider& c, const Record& r, std::string& /*error*/) const {
  Entity& e = *c.GetEntity();
  ColliderDesc d;
  d.shape = c.Shape(e.LossyScale());
  d.position = e.Position();
  d.rotation = e.Rotation();
  d.isTrigger = c.isTrigger;
  d.layer = LayerOf(e);
  d.kind = KindOf(r);
  if (r.role == Role::Body)
    if (Rigidbody* rb = e.GetComponent<Rigidbody>()) {
      // A mass of zero or below is replaced by 1 when the collider is created.
      d.mass = rb->mass > 0 ? rb->mass : 1.0f;
      d.linearDamping = rb->drag;
      d.angularDamping = rb->angularDrag;
      d.useGravity = rb->useGravity;
    }
  return d;
}

// Makes the world collider first and stores the record only if that worked; on failure the slot
// goes back to the free list and the component keeps slot_ at -1, so RecordOf finds nothing for
// it.
void PhysicsSystem::Register(Collider& c) {
  if (c.slot_ >= 0 || !c.GetEntity()) return;
  Entity& e = *c.GetEntity();
  int slot;
  if (!freeRecords_.empty()) {
    slot = freeRecords_.back();
    freeRecords_.pop_back();
  } else {
    slot = static_cast<int>(records_.size());
    records_.emplace_back();
  }
  auto r = std::make_unique<Record>();
  r->collider = &c;
  r->role = RoleOf(c);
  uint64_t user = static_cast<uint64_t>(slot) + 1;
  std::string error;
  if (r->role == Role::Mover) {
    auto& m = static_cast<CharacterMover&>(c);
    // Written as !(x > 0) so that a NaN radius or height is refused too.
    if (!(m.radius > 0) || !(m.height > 0) || !IsFinite(m.center) || !IsFinite(e.Position())) {
      LogLine("Physics: " + Who(c) + ": radius " + std::to_string(m.radius) + " and height " +
              std::to_string(m.height) + " must be above zero; it is left out of physics");
      freeRecords_.push_back(slot);
      return;
    }
    CapsuleMoverSettings s;
    s.radius = m.radius;
    s.height = m.height;
    s.stepOffset = m.stepOffset;
    s.slopeLimit = m.slopeLimit;
    s.skinWidth = m.skinWidth;
    s.maxFallSpeed = m.maxFallSpeed;
    s.layer = LayerOf(e);
    s.user = user;
    // Half the capsule's height below its centre, with the height taken as at least two radii.
    // Height 2, radius 0.5 and center (0, 1, 0) give an offset of zero; height 0.6 with the same
    // radius counts as 1, so the feet lie 0.5 below the centre.
    r->footOffset = m.center - Vec3{0, std::max(m.height, 2 * m.radius) * 0.5f, 0};
    r->mover = std::make_unique<CapsuleMover>(world_, s, e.Position() + r->footOffset);
    r->id = r->mover->Collider();
  } else {
    ColliderDesc d = DescOf(c, *r, error);
    d.user = user;
    r->id = world_.Create(d, &error);
  }
  if (!r->id) {
    LogLine("Physics: " + Who(c) + ": " + error + "; it is left out of physics");
    r->mover.reset();
    freeRecords_.push_back(slot);
    return;
  }
  // Records the placement the world collider was just made with, so that the first SyncRecord does
  // not take it for a move.
  Vec3 scale = e.LossyScale();
  r->lastPos = e.Position();
  r->lastRot = e.Rotation();
  r->placement = e.PlacementVersion();
  r->key = c.Key(scale);
  r->layer = LayerOf(e);
  r->trigger = c.isTrigger;
  c.slot_ = slot;
  c.id_ = r->id;
  // `r` is empty after the move into records_, so the record is reached through this reference.
  Record& stored = *r;
  records_[static_cast<size_t>(slot)] = std::move(r);
  // Claims the body by setting its primary_, which makes later solid colliders on the object
  // followers.
  if (stored.role == Role::Body) ApplyRole(stored, Role::Body);
}

// Removes the collider from the world, resolves the resulting events, frees the slot, passes the
// body on and calls handlers last. By then the slot and the body are settled, so a handler may
// register or unregister colliders itself.
void PhysicsSystem::Unregister(Collider& c) {
  Record* r = RecordOf(c);
  if (!r) return;
  Entity* e = c.GetEntity();
  Rigidbody* rb = r->role == Role::Body && e ? e->GetComponent<Rigidbody>() : nullptr;
  if (r->mover)
    r->mover.reset();
  else
    world_.Destroy(r->id);
  // Exits now, while the record still says whose collider it was.
  std::vector<TriggerEvent> events;
  // This takes whatever events are waiting, including those of other colliders, so they are
  // delivered here as well.
  world_.TakeEvents(events);
  std::vector<Delivery> deliveries;
  for (const TriggerEvent& ev : events) {
    Collider* a = ColliderOfUser(ev.triggerUser);
    Collider* b = ColliderOfUser(ev.otherUser);
    if (a && b)
      deliveries.push_back({ev.kind, ev.trigger, ev.other, std::static_pointer_cast<Collider>(a->shared_from_this()),
                            std::static_pointer_cast<Collider>(b->shared_from_this())});
  }
  records_[static_cast<size_t>(c.slot_)].reset();
  freeRecords_.push_back(c.slot_);
  c.slot_ = -1;
  c.id_ = {};
  // The body has lost its carrier, so another solid collider of the object may now take it over.
  if (rb && rb->primary_ == &c) {
    rb->primary_ = nullptr;
    if (rb->IsRunning() && e) RefreshBodies(*e);
  }
  Deliver(deliveries);
}

// Removes and registers the collider again, which gives it a new record. IsRunning is asked
// afterwards because exit handlers run inside Unregister and may have disabled the component.
void PhysicsSystem::Refresh(Collider& c) {
  if (!RecordOf(c)) return;
  Unregister(c);
  if (c.IsRunning()) Register(c);
}

// Sets the record's role before calling KindOf, which reads it. For a body it also keeps a copy of
// the settings it sends, and SyncRecord compares against that copy to notice later edits.
void PhysicsSystem::ApplyRole(Record& r, Role role) {
  Collider& c = *r.collider;
  Entity& e = *c.GetEntity();
  r.role = role;
  r.body = nullptr;
  if (role == Role::Body) {
    Rigidbody* rb = e.GetComponent<Rigidbody>();
    r.body = rb;
    rb->primary_ = &c;
    r.mass = rb->mass;
    r.drag = rb->drag;
    r.angularDrag = rb->angularDrag;
    r.useGravity = rb->useGravity;
    r.kinematic = rb->isKinematic;
    // A mass that is not above zero is not sent, so the world keeps the one it has.
    if (rb->mass > 0) world_.SetMass(r.id, rb->mass);
    world_.SetDamping(r.id, rb->drag, rb->angularDrag);
    world_.SetUseGravity(r.id, rb->useGravity);
  }
  world_.SetKind(r.id, KindOf(r));
}

// Works out the roles again for the colliders on this object and below it, after a body or the
// collider carrying it has changed. A carrier that is no longer registered, or whose body has
// stopped, is forgotten first so that another can claim the body.
void PhysicsSystem::RefreshBodies(Entity& entity) {
  Rigidbody* rb = entity.GetComponent<Rigidbody>();
  if (rb && rb->primary_ && (!RecordOf(*rb->primary_) || !rb->IsRunning())) rb->primary_ = nullptr;
  for (Collider* c : entity.GetComponentsInChildren<Collider>(true)) {
    Record* r = RecordOf(*c);
    if (!r || r->role == Role::Mover) continue;
    if (r->role == Role::Body && (!rb || rb->primary_ != c) && c->GetEntity() == &entity) r->role = Role::Follower;
    Role role = RoleOf(*c);
    // A body is applied even if its role is unchanged, because this also sends its current
    // settings and sets primary_.
    if (role != r->role || role == Role::Body) ApplyRole(*r, role);
  }
}

void PhysicsSystem::ApplyBody(Rigidbody& body) {
  // With no carrier there is nothing to update; the settings are read when a collider claims the
  // body.
  if (!body.primary_) return;
  if (Record* r = RecordOf(*body.primary_)) ApplyRole(*r, Role::Body);
}

// Moves the object to where its capsule ended. The placement is then read back from the object,
// not copied from the capsule, so that the next comparison is exact; otherwise the capsule's own
// move would look like one made by code and cause a teleport, which stops a fall.
void PhysicsSystem::PlaceMoverObject(Record& r) {
  Entity& e = *r.collider->GetEntity();
  e.SetPosition(r.mover->Feet() - r.footOffset);
  r.lastPos = e.Position();
  r.lastRot = e.Rotation();
  r.placement = e.PlacementVersion();
  auto& m = static_cast<CharacterMover&>(*r.collider);
  m.isGrounded = r.mover->IsGrounded();
}

// Brings one record up to date with its component. A mover also takes its whole step here, before
// the world steps; the other roles only pass on changes of shape, trigger state, layer, body
// settings and placement.
void PhysicsSystem::SyncRecord(Record& r, float dt) {
  Collider& c = *r.collider;
  Entity* e = c.GetEntity();
  if (!e) return;
  int layer = LayerOf(*e);
  uint32_t placement = e->PlacementVersion();
  // Most colliders have not moved since the last step: their placement is not worked out again.
  const bool same = r.role != Role::Mover && r.SameChain(*e);
  Vec3 p = same ? r.lastPos : e->Position();
  Quat q = same ? r.lastRot : e->Rotation();
  bool moved = !(p == r.lastPos) || !(q == r.lastRot) || placement != r.placement;

  if (r.role == Role::Mover) {
    auto& m = static_cast<CharacterMover&>(c);
    CapsuleMover& cm = *r.mover;
    ShapeKey key = c.Key(Vec3::One());
    // A radius or height that is not above zero is ignored, and the capsule stays as it was.
    if (!(key == r.key) && m.radius > 0 && m.height > 0) {
      if (m.radius != cm.Radius()) {
        // A new radius needs a new capsule.
        Refresh(c);
        return;
      }
      r.key = key;
      r.footOffset = m.center - Vec3{0, std::max(m.height, 2 * m.radius) * 0.5f, 0};
      cm.SetHeight(m.height);
      moved = true;
    }
    // The capsule works from its own copy of the settings, so edits to the component's fields
    // reach it here.
    CapsuleMoverSettings& s = cm.Settings();
    s.stepOffset = m.stepOffset;
    s.slopeLimit = m.slopeLimit;
    s.skinWidth = m.skinWidth;
    s.maxFallSpeed = m.maxFallSpeed;
    if (layer != r.layer) {
      s.layer = layer;
      world_.SetLayer(r.id, layer);
      r.layer = layer;
    }
    // Put somewhere by code: it is there, with no sweep.
    if (moved) cm.Teleport(p + r.footOffset);
    if (m.jump_ > 0 && cm.IsGrounded()) cm.SetVerticalSpeed(m.jump_);
    // Cleared even when the capsule is in the air, so a jump asked for while falling is dropped
    // and not saved for the landing.
    m.jump_ = 0;
    r.lastFlags = cm.Step(m.walk_, dt, m.useGravity);
    m.velocity = cm.Velocity();
    PlaceMoverObject(r);
    return;
  }

  Vec3 scale = same ? r.lastScale : e->LossyScale();
  if (!same) {
    r.lastScale = scale;
    r.KeepChain(*e);
  }
  ShapeKey key = c.Key(scale);
  if (!(key == r.key)) {
    std::string error;
    if (!world_.SetShape(r.id, c.Shape(scale), &error)) LogLine("Physics: " + Who(c) + ": " + error + "; shape kept");
    // The key is kept even if the shape was refused; otherwise the same shape would be tried and
    // logged again at every step.
    r.key = key;
  }
  if (c.isTrigger != r.trigger) {
    world_.SetTrigger(r.id, c.isTrigger);
    r.trigger = c.isTrigger;
    RefreshBodies(*e);  // a trigger cannot carry a body, a solid may
  }
  if (layer != r.layer) {
    world_.SetLayer(r.id, layer);
    r.layer = layer;
  }
  // Comes after the trigger check because RefreshBodies may have changed this record's role and
  // body.
  if (r.role == Role::Body)
    if (Rigidbody* rb = r.body;
        rb && (rb->isKinematic != r.kinematic || rb->mass != r.mass || rb->drag != r.drag ||
               rb->angularDrag != r.angularDrag || rb->useGravity != r.useGravity))
      ApplyRole(r, Role::Body);
  if (moved) {
    // A jump (or any move of a simulated body by code) is a teleport; other moves sweep.
    if (placement != r.placement || world_.Kind(r.id) == BodyKind::Dynamic)
      world_.Teleport(r.id, p, q);
    else
      world_.SetTransform(r.id, p, q);
    r.lastPos = p;
    r.lastRot = q;
    r.placement = placement;
  }
}

// Objects are read before the world steps and written after it, and events wait until the objects
// are in place, so handlers see the positions of this step.
void PhysicsSystem::FixedStep(Engine&, float dt) {
  // Goes by index because SyncRecord can register a collider again and run handlers, which may
  // make records_ grow and would invalidate an iterator.
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i]) SyncRecord(*records_[i], dt);
  world_.Step(dt);
  for (auto& r : records_) {
    // Kinematic and static colliders follow their objects, so only simulated ones are written
    // back.
    if (!r || r->role != Role::Body || world_.Kind(r->id) != BodyKind::Dynamic) continue;
    Entity* e = r->collider->GetEntity();
    if (!e) continue;
    e->SetPosition(world_.Position(r->id));
    e->SetRotation(world_.Rotation(r->id));
    // Remembering the result keeps the simulation's own motion from being taken for a move by code
    // at the next step, which would teleport the body.
    r->lastPos = e->Position();
    r->lastRot = e->Rotation();
  }
  DeliverPending();
}

// User 0 means no collider, so user 5 is slot 4. Level geometry and emptied slots give null.
Collider* PhysicsSystem::ColliderOfUser(uint64_t user) const {
  if (user == 0 || (user & kGeometryUser)) return nullptr;
  size_t slot = static_cast<size_t>(user - 1);
  if (slot >= records_.size() || !records_[slot]) return nullptr;
  return records_[slot]->collider;
}

const GeometryObject* PhysicsSystem::GeometryOfUser(uint64_t user) const {
  if (!(user & kGeometryUser)) return nullptr;
  size_t i = static_cast<size_t>(user & ~kGeometryUser);
  // An entry whose scene was unloaded holds null, so it is reported as no geometry.
  return i < geometryUsers_.size() ? geometryUsers_[i].object : nullptr;
}

// Turns user numbers into component pointers for the whole batch before a handler runs, since
// handlers can free slots and let other colliders take them. Events with level geometry on either
// side are dropped.
void PhysicsSystem::DeliverPending() {
  world_.TakeEvents(events_);
  if (events_.empty()) return;
  Scratch<Delivery> deliveries(deliveryShelf_);
  deliveries->reserve(events_.size());
  for (const TriggerEvent& ev : events_) {
    Collider* a = ColliderOfUser(ev.triggerUser);
    Collider* b = ColliderOfUser(ev.otherUser);
    if (a && b)
      deliveries->push_back({ev.kind, ev.trigger, ev.other, std::static_pointer_cast<Collider>(a->shared_from_this()),
                             std::static_pointer_cast<Collider>(b->shared_from_this())});
  }
  Deliver(*deliveries);
}

// Tells the components on both objects about each event, the trigger's object first, and gives
// each side the other's collider.
void PhysicsSystem::Deliver(std::vector<Delivery>& deliveries) {
  auto call = [this](Entity* e, TriggerEvent::Kind kind, Collider& other) {
    if (!e || !e->IsAlive() || !e->ActiveInHierarchy()) return;
    // A copy: a handler may add or remove components.
    Scratch<std::shared_ptr<Component>> components(componentShelf_);
    components->assign(e->Components().begin(), e->Components().end());
    for (auto& c : *components) {
      // Asked again for each component because an earlier handler in this loop may have stopped
      // it.
      if (!c->IsAlive() || !c->IsRunning()) continue;
      // An exception from one handler is logged, and the remaining components and events still get
      // their calls.
      try {
        if (kind == TriggerEvent::Enter)
          c->OnTriggerEnter(other);
        else if (kind == TriggerEvent::Stay)
          c->OnTriggerStay(other);
        else
          c->OnTriggerExit(other);
      } catch (const std::exception& ex) {
        LogLine("Physics: " + c->Class().name + " trigger handler on '" + e->Path() + "' failed: " + ex.what());
      }
    }
  };
  // A count and not a flag, since a handler that disables a collider enters Deliver again through
  // Unregister.
  ++delivering_;
  for (Delivery& d : deliveries) {
    // An overlap that a handler ended (by switching a collider off) has had its exit already.
    if (d.kind != TriggerEvent::Exit) {
      // The ids are compared too, because a collider switched off and on again has a record, but
      // not the one this overlap was reported for.
      const Record* ra = RecordOf(*d.ca);
      const Record* rb = RecordOf(*d.cb);
      if (!ra || !rb || ra->id != d.a || rb->id != d.b) continue;
    }
    call(d.ca->GetEntity(), d.kind, *d.cb);
    call(d.cb->GetEntity(), d.kind, *d.ca);
  }
  --delivering_;
}

// Returns false when the component has no capsule here or the displacement is not finite, which
// sends CharacterMover::Move to its direct move.
bool PhysicsSystem::MoveCharacter(CharacterMover& m, Vec3 displacement) {
  Record* r = RecordOf(m);
  if (!r || !r->mover || !IsFinite(displacement)) return false;
  Entity& e = *m.GetEntity();
  // If code has moved the object since it was last placed, the capsule goes there first; otherwise
  // the sweep would start from the old spot and pull the object back.
  if (!(e.Position() == r->lastPos) || e.PlacementVersion() != r->placement) r->mover->Teleport(e.Position() + r->footOffset);
  r->lastFlags = r->mover->Move(displacement);
  PlaceMoverObject(*r);
  return true;
}

uint8_t PhysicsSystem::LastMoveFlags(const CharacterMover& m) const {
  const Record* r = RecordOf(m);
  return r ? r->lastFlags : static_cast<uint8_t>(kMoveNone);
}

void PhysicsSystem::TeleportCharacter(CharacterMover& m) {
  Record* r = RecordOf(m);
  if (!r || !r->mover) return;
  r->mover->Teleport(m.GetEntity()->Position() + r->footOffset);
  // Also updates the remembered placement, so the next SyncRecord does not teleport the capsule a
  // second time.
  PlaceMoverObject(*r);
}

// Leaves the component's `height` field alone. With `height` at 2 and a crouch to 1.2, the shape
// key does not change, so SyncRecord does not undo the crouch.
bool PhysicsSystem::SetCharacterHeight(CharacterMover& m, float height) {
  Record* r = RecordOf(m);
  return r && r->mover && r->mover->SetHeight(height);
}

float PhysicsSystem::CharacterHeight(const CharacterMover& m) const {
  const Record* r = RecordOf(m);
  return r && r->mover ? r->mover->Height() : m.height;
}

// Only parses the level and stores it; its colliders are made in SceneLoaded. If parsing fails,
// nothing is stored for the scene and the later calls find no geometry.
void PhysicsSystem::SceneLoading(Engine&, Scene& scene, std::vector<std::string>& errors) {
  scenes_.erase(&scene);
  const Json& section = scene.Section("geometry");
  if (section.is_null()) return;
  auto level = std::make_shared<LevelGeometry>();
  std::string file = scene.SourceFile().empty() ? scene.Name() : scene.SourceFile();
  if (!LevelGeometry::Parse(section, file, *level, errors)) return;
  auto g = std::make_unique<SceneGeometry>();
  g->level = std::move(level);
  scenes_[&scene] = std::move(g);
}

void PhysicsSystem::SceneLoaded(Engine&, Scene& scene) {
  auto it = scenes_.find(&scene);
  if (it == scenes_.end() || it->second->installed) return;
  SceneGeometry& g = *it->second;
  for (const GeometryObject& object : g.level->objects) {
    size_t user = geometryUsers_.size();
    // Reuses the first entry left empty by an unloaded scene, so the table grows only when it is
    // full.
    for (size_t i = 0; i < geometryUsers_.size(); ++i)
      if (!geometryUsers_[i].object) {
        user = i;
        break;
      }
    if (user == geometryUsers_.size()) geometryUsers_.emplace_back();
    geometryUsers_[user].object = &object;
    ColliderDesc d = object.Collider();
    d.user = kGeometryUser | user;
    std::string error;
    ColliderId id = world_.Create(d, &error);
    if (!id) LogLine("Physics: " + scene.Name() + ": geometry '" + object.name + "': " + error);
    // Added even when creation failed, which keeps `ids` and `users` the same length as the object
    // list.
    g.ids.push_back(id);
    g.users.push_back(user);
  }
  g.installed = true;
}

// Destroys the level's colliders and clears their table entries before the scene's entry is
// erased, since the entries point into the level it owns.
void PhysicsSystem::SceneUnloaded(Engine&, Scene& scene) {
  auto it = scenes_.find(&scene);
  if (it == scenes_.end()) return;
  for (ColliderId id : it->second->ids) world_.Destroy(id);
  for (size_t user : it->second->users) geometryUsers_[user].object = nullptr;
  world_.TakeEvents(events_);  // level geometry takes part in no trigger events
  scenes_.erase(it);
  // The level is gone: with nothing left, the next one starts from a fresh simulation.
  if (world_.ColliderCount() == 0 && freeRecords_.size() == records_.size()) {
    // Reached only when every record slot is free, so no component still holds a slot into the
    // list being cleared.
    records_.clear();
    freeRecords_.clear();
    world_.RestartIfEmpty();
  }
}

const LevelGeometry* PhysicsSystem::Geometry() const {
  auto it = scenes_.find(engine_.Scenes().ActiveScene());
  return it == scenes_.end() ? nullptr : it->second->level.get();
}

// The filter keeps a pointer to `context`, so the caller's context must live until the query is
// done. The skip callback is set only when there is an object to ignore.
QueryFilter PhysicsSystem::FilterOf(const QueryOptions& options, IgnoreContext& context) const {
  QueryFilter f;
  f.layers = options.layers;
  f.hitTriggers = options.hitTriggers;
  f.staticOnly = options.staticOnly;
  context = {this, options.ignore};
  if (options.ignore) {
    f.skip = &PhysicsSystem::SkipIgnored;
    f.skipContext = &context;
  }
  return f;
}

// Walks up from the collider's object, so ignoring an object also ignores the colliders on its
// children. Level geometry has no component and is never skipped here.
bool PhysicsSystem::SkipIgnored(uint64_t user, const void* context) {
  auto* k = static_cast<const IgnoreContext*>(context);
  Collider* c = k->self->ColliderOfUser(user);
  for (const Entity* e = c ? c->GetEntity() : nullptr; e; e = e->Parent())
    if (e == k->ignore) return true;
  return false;
}

// Fills in either the geometry or the component fields. A user number that leads to neither gives
// false, and the query then counts as a miss.
bool PhysicsSystem::FillHit(const PhysicsHit& in, RaycastHit& out) const {
  out = RaycastHit{};
  out.point = in.point;
  out.normal = in.normal;
  out.distance = in.distance;
  if (const GeometryObject* g = GeometryOfUser(in.user)) {
    out.geometry = g;
    out.surface = g->surface;
    return true;
  }
  Collider* c = ColliderOfUser(in.user);
  if (!c) return false;
  out.collider = c;
  out.entity = c->GetEntity();
  out.rigidbody = c->AttachedRigidbody();
  return true;
}

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                            const QueryOptions& options) const {
  IgnoreContext context;
  QueryFilter filter = FilterOf(options, context);
  PhysicsHit h;
  // FillHit runs only after the world reports a hit, so on a plain miss the caller's `hit` keeps
  // its old contents.
  return world_.RayCast(origin, direction, maxDistance, h, filter) && FillHit(h, hit);
}

bool PhysicsSystem::Linecast(Vec3 from, Vec3 to, RaycastHit& hit, const QueryOptions& options) const {
  IgnoreContext context;
  QueryFilter filter = FilterOf(options, context);
  PhysicsHit h;
  return world_.LineCast(from, to, h, filter) && FillHit(h, hit);
}

bool PhysicsSystem::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                               const QueryOptions& options) const {
  IgnoreContext context;
  QueryFilter filter = FilterOf(options, context);
  PhysicsHit h;
  return world_.SphereCast(origin, radius, direction, maxDistance, h, filter) && FillHit(h, hit);
}

// Returns components only: level geometry inside the sphere has none and is left out.
std::vector<Collider*> PhysicsSystem::OverlapSphere(Vec3 center, float radius, const QueryOptions& options) const {
  IgnoreContext context;
  QueryFilter filter = FilterOf(options, context);
  std::vector<ColliderId> ids;
  world_.OverlapSphere(center, radius, ids, filter);
  std::vector<Collider*> out;
  for (ColliderId id : ids)
    if (Collider* c = ColliderOfUser(world_.User(id))) out.push_back(c);
  return out;
}

}  // namespace outpost
