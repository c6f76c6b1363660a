/*
 * Wraps a Bullet dynamics world behind generation-checked collider ids. A description is checked,
 * built into a shape and given a rigid body, or a ghost object for a trigger; slots own both, and
 * the user index leads from a Bullet object back to its slot. A step moves the bodies, then
 * measures trigger overlaps and compares them with the previous list to queue events until they
 * are taken. Casts and overlap tests share one filter check. Changes of layer, kind, trigger flag
 * or shape take the object out of the world and put it back.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>

namespace outpost {

// The factories only fill in fields. Sizes are judged later by CheckShape, so a bad value is
// refused when the shape is used, not here.
ShapeDesc ShapeDesc::Box(Vec3 halfExtents, Vec3 center) {
  ShapeDesc s;
  s.kind = ShapeKind::Box;
  s.halfExtents = halfExtents;
  s.center = center;
  return s;
}

ShapeDesc ShapeDesc::Sphere(float radius, Vec3 center) {
  ShapeDesc s;
  s.kind = ShapeKind::Sphere;
  s.radius = radius;
  s.center = center;
  return s;
}

// `height` is the whole length including both round ends, and `axis` picks x, y or z as 0, 1 or 2;
// BuildShape takes the ends off to get the cylinder Bullet expects.
ShapeDesc ShapeDesc::Capsule(float radius, float height, int axis, Vec3 center) {
  ShapeDesc s;
  s.kind = ShapeKind::Capsule;
  s.radius = radius;
  s.height = height;
  s.axis = axis;
  s.center = center;
  return s;
}

namespace {

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 Ours(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat Ours(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// Rotations are normalised on the way in, so callers may pass a quaternion that has drifted from
// unit length.
btTransform Bt(Vec3 p, Quat q) { return btTransform(Bt(Normalized(q)), Bt(p)); }

bool Finite(float f) { return std::isfinite(f); }
bool Finite(Quat q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

// Convex hulls get a thin margin: Bullet grows a hull by its margin, and a ramp 4 cm fatter
// than drawn is noticeable underfoot.
constexpr float kHullMargin = 0.005f;
// A moving collider's broadphase bounds reach this many of its half sizes ahead in the
// direction it moved: a walking soldier's hit boxes stay inside them for a few frames instead
// of rebuilding their part of the tree (and looking for new pairs) on every frame.
constexpr float kBoundsAhead = 1.0f;

// A shape and whatever it points into, freed together (outer before inner).
struct BuiltShape {
  // Shared ownership keeps the vertex and index arrays alive for as long as the shape reads them,
  // even after the caller lets go of the mesh.
  std::shared_ptr<const TriangleMesh> mesh;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::unique_ptr<btCollisionShape> inner;
  std::unique_ptr<btCollisionShape> outer;  // a compound placing `inner` at the centre offset
  btCollisionShape* get() const { return outer ? outer.get() : inner.get(); }
  // Each part is freed before the one it points into: the compound refers to the inner shape, the
  // mesh shape to its index array, and that to the mesh. No collision object may still use the
  // shape when this runs.
  void reset() {
    outer.reset();
    inner.reset();
    meshData.reset();
    mesh.reset();
  }
};

// The gate in front of BuildShape, which indexes into points, vertices and indices without checks
// of its own. Create, SetShape, ShapeCast and Penetrations all pass through here first. `error`
// may be null, and then only the result tells of the failure.
bool CheckShape(const ShapeDesc& s, bool allowMesh, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (!IsFinite(s.center)) return fail("the shape's centre is not a finite number");
  switch (s.kind) {
    case ShapeKind::Box:
      if (!IsFinite(s.halfExtents)) return fail("a box size is not a finite number");
      if (s.halfExtents.x <= 0 || s.halfExtents.y <= 0 || s.halfExtents.z <= 0)
        return fail("a box needs a size above zero on every axis");
      return true;
    case ShapeKind::Sphere:
      if (!Finite(s.radius) || s.radius <= 0) return fail("a sphere needs a finite radius above zero");
      return true;
    case ShapeKind::Capsule:
      if (!Finite(s.radius) || s.radius <= 0) return fail("a capsule needs a finite radius above zero");
      // A height of zero, or one shorter than the two round ends together, is accepted: BuildShape
      // turns it into a plain ball.
      if (!Finite(s.height) || s.height < 0) return fail("a capsule needs a finite height");
      if (s.axis < 0 || s.axis > 2) return fail("a capsule's axis must be 0, 1 or 2");
      return true;
    case ShapeKind::Hull: {
      if (s.points.size() < 4) return fail("a hull needs at least four points");
      Vec3 lo = s.points[0], hi = s.points[0];
      for (Vec3 p : s.points) {
        if (!IsFinite(p)) return fail("a hull point is not a finite number");
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
      // The test is on the extent along each world axis. Points spread from 0 to 1 in x and y but
      // all at z = 2 have a z extent of 0 and are refused.
      if (hi.x - lo.x <= 1e-4f || hi.y - lo.y <= 1e-4f || hi.z - lo.z <= 1e-4f)
        return fail("a hull is flat: its points span no volume");
      return true;
    }
    case ShapeKind::Mesh: {
      // Bullet's triangle mesh shape has no inertia and cannot be simulated, so callers allow it
      // for triggers and for kinds other than dynamic.
      if (!allowMesh) return fail("a triangle mesh can only be static or kinematic");
      if (!s.mesh || s.mesh->indices.size() < 3) return fail("a mesh has no triangles");
      const TriangleMesh& m = *s.mesh;
      if (m.indices.size() % 3 != 0) return fail("a mesh's index count is not a multiple of three");
      for (Vec3 v : m.vertices)
        if (!IsFinite(v)) return fail("a mesh vertex is not a finite number");
      size_t solid = 0;
      for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        // Checked before the vertices are read below. It also refuses an empty vertex list, since
        // even index 0 is past its end, so BuildShape can take the address of the first vertex.
        if (a >= m.vertices.size() || b >= m.vertices.size() || c >= m.vertices.size())
          return fail("a mesh index points past its vertices");
        Vec3 n = Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // The cross product's length is twice the triangle's area. Sides of 0.01 at a right angle
        // give 0.0001, squared 1e-8, which counts; sides of 0.0001 give 1e-16, which does not.
        // Slivers are tolerated as long as one triangle has area.
        if (Dot(n, n) > 1e-12f) ++solid;
      }
      if (solid == 0) return fail("a mesh has no triangles with any area");
      return true;
    }
  }
  return fail("unknown shape kind");
}

// Expects a description that CheckShape has accepted. The old shape is freed first, so an object
// that still uses `out` must be gone before the call; SetShape drops its object for this reason.
void BuildShape(const ShapeDesc& s, BuiltShape& out) {
  out.reset();
  switch (s.kind) {
    case ShapeKind::Box:
      out.inner = std::make_unique<btBoxShape>(Bt(s.halfExtents));
      break;
    case ShapeKind::Sphere:
      out.inner = std::make_unique<btSphereShape>(s.radius);
      break;
    case ShapeKind::Capsule: {
      // Bullet wants the length of the straight part. A height of 1.8 with radius 0.3 leaves 1.2;
      // a height of 0.5 would leave -0.1, which becomes 0 and gives a ball.
      float cylinder = std::max(0.0f, s.height - 2 * s.radius);
      if (s.axis == 0)
        out.inner = std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
      else if (s.axis == 2)
        out.inner = std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
      else
        out.inner = std::make_unique<btCapsuleShape>(s.radius, cylinder);
      break;
    }
    case ShapeKind::Hull: {
      // The hull shape copies the points, stepping by the size of a Vec3, so the description's
      // list need not outlive this call. A mesh is different: it is read in place.
      auto hull = std::make_unique<btConvexHullShape>(&s.points[0].x, static_cast<int>(s.points.size()), sizeof(Vec3));
      hull->setMargin(kHullMargin);
      out.inner = std::move(hull);
      break;
    }
    case ShapeKind::Mesh: {
      out.mesh = s.mesh;
      // Bullet reads the arrays in place and never writes them.
      out.meshData = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(s.mesh->indices.size() / 3),
          reinterpret_cast<int*>(const_cast<uint32_t*>(s.mesh->indices.data())), 3 * static_cast<int>(sizeof(uint32_t)),
          static_cast<int>(s.mesh->vertices.size()), const_cast<float*>(&s.mesh->vertices[0].x),
          static_cast<int>(sizeof(Vec3)));
      out.inner = std::make_unique<btBvhTriangleMeshShape>(out.meshData.get(), true);
      break;
    }
  }
  // Bullet's primitive shapes sit on the object's origin. An offset is made by a compound with a
  // single child, which does not own that child, so `inner` must stay alive beside it.
  // RayPrimitive looks through this wrapper to keep its exact tests.
  if (s.center != Vec3{}) {
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(s.center)), out.inner.get());
    out.outer = std::move(compound);
  }
}

// Routes pairs that touch a trigger away from the world's own contact pass: their overlaps
// are measured in a pass of their own after the step.
class Dispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  // MeasureTriggers raises this around its own dispatch and lowers it again. Left on, the next
  // world step would skip the solid contacts and bodies would fall through the floor.
  bool triggerPass = false;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    // One flagged side is enough to make a trigger pair. Such pairs pass when the flag above is
    // on, all others when it is off, so a pair is handled in exactly one of the two passes.
    bool trigger = ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    if (trigger != triggerPass) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

struct PairKey {
  ColliderId trigger;
  ColliderId other;
  bool operator==(const PairKey&) const = default;
  // Orders by trigger, then by the other party. The sorted lists in MeasureTriggers are searched
  // and stripped of duplicates by this order, so it must agree with equality.
  bool operator<(const PairKey& o) const {
    if (trigger != o.trigger) return trigger < o.trigger;
    return other < o.other;
  }
};

}  // namespace

struct PhysicsWorld::Impl {
  // A place in the table, reused after its collider is destroyed. `live` means a collider occupies
  // it; `inWorld` means Bullet knows the object too. A disabled collider is live but not in the
  // world. `object` is declared after `built`, so it is destroyed before the shape it uses.
  struct Slot {
    uint32_t generation = 1;
    bool live = false;
    bool inWorld = false;
    ColliderDesc desc;  // its shape field is not kept up to date; `built` is the shape
    BuiltShape built;
    std::unique_ptr<btCollisionObject> object;
    ColliderId Id(uint32_t index) const { return {index, generation}; }
  };

  // Asked when the bounds of two objects first overlap. The answer stands until the pair parts or
  // one of them is reinserted, so a change to anything PairAllowed reads calls for Reinsert.
  struct PairFilter : btOverlapFilterCallback {
    const Impl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const Slot* a = world->SlotOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
      const Slot* b = world->SlotOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
      return a && b && world->PairAllowed(*a, *b);
    }
  };

  // Bullet's pools start at 4096 contact manifolds and 4096 pair algorithms (~4.4 MB, kept for
  // the world's life); a level has a few hundred touching pairs at its busiest, and a pool that
  // runs out takes more from the heap, so a smaller one changes nothing but memory.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
  }
  // The order of these members matters: the world is built from the four above it and, being
  // declared later, is destroyed before them.
  btDefaultCollisionConfiguration config{PoolSizes()};
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btGhostPairCallback ghostPairs;
  PairFilter filter;

  // Growing this vector moves the slots, so a Slot pointer must not be held across a Create.
  // Bullet's objects live on the heap and carry an index instead of a pointer, so they are
  // unaffected.
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  size_t liveCount = 0;
  LayerMask collide[kLayerCount];
  LayerMask queryMask[kLayerCount];
  std::vector<PairKey> pairs;  // sorted; overlaps measured after the last step
  std::vector<PairKey> scratch;
  std::vector<TriggerEvent> events;
  btAlignedObjectArray<btPersistentManifold*> manifolds;
  uint64_t steps = 0;
  uint64_t ticks = 0;  // Bullet's own internal steps

  // Counts the internal steps Bullet really makes, so that Step can tell when a call made none.
  static void OnTick(btDynamicsWorld* w, btScalar) { ++static_cast<Impl*>(w->getWorldUserInfo())->ticks; }

  Impl() {
    world.setInternalTickCallback(&Impl::OnTick, this);
    for (int i = 0; i < kLayerCount; ++i) collide[i] = queryMask[i] = kAllLayers;
    // Lets each ghost object keep its own list of overlapping pairs, which MeasureTriggers walks.
    // Without this callback those lists would stay empty and no trigger would report anything.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    filter.world = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders' bounds are refreshed only when they are moved.
    world.setForceUpdateAllAabbs(false);
    broadphase.setVelocityPrediction(kBoundsAhead);
    world.setGravity(btVector3(0, -9.81f, 0));
  }

  // The slots are destroyed before the Bullet world, as they are declared after it. Taking the
  // objects out first keeps the world from holding pointers to freed ones.
  ~Impl() {
    for (auto& s : slots)
      if (s.inWorld) RemoveFromWorld(s);
  }

  // Comparing the stored object with `o` guards against an index that now belongs to another
  // object. A query's temporary probe has the library's default index of -1 and so belongs to no
  // slot.
  const Slot* SlotOf(const btCollisionObject* o) const {
    if (!o) return nullptr;
    int i = o->getUserIndex();
    if (i < 0 || static_cast<size_t>(i) >= slots.size()) return nullptr;
    const Slot& s = slots[static_cast<size_t>(i)];
    return s.live && s.object.get() == o ? &s : nullptr;
  }
  // An id outlives its collider harmlessly: once the slot is freed or reused its generation
  // differs and the lookup gives null. Callers treat null as nothing to do.
  Slot* Find(ColliderId id) {
    if (!id || id.index >= slots.size()) return nullptr;
    Slot& s = slots[id.index];
    return s.live && s.generation == id.generation ? &s : nullptr;
  }
  const Slot* Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }
  // Works out the index from the slot's address, so `s` must be an element of `slots` and not a
  // copy.
  ColliderId IdOf(const Slot& s) const { return s.Id(static_cast<uint32_t>(&s - slots.data())); }

  // Reads one half of the table. That is enough because SetLayersCollide writes both halves
  // together.
  bool LayersMeet(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (collide[a] & LayerBit(b)) != 0;
  }

  // Which pairs the broadphase keeps. Trigger pairs need a party that moves (two static
  // colliders never trigger each other); solid pairs need a dynamic body to be worth a
  // contact.
  bool PairAllowed(const Slot& a, const Slot& b) const {
    if (!LayersMeet(a.desc.layer, b.desc.layer)) return false;
    if (a.desc.isTrigger || b.desc.isTrigger) {
      // Both parties must want trigger events. The solid case below leaves out two kinematic
      // colliders, or a kinematic and a static one, since no contact could move either.
      if (!a.desc.triggerEvents || !b.desc.triggerEvents) return false;
      return a.desc.kind != BodyKind::Static || b.desc.kind != BodyKind::Static;
    }
    return a.desc.kind == BodyKind::Dynamic || b.desc.kind == BodyKind::Dynamic;
  }

  // The one test behind rays, sweeps and contact queries. Triggers are passed over unless asked
  // for, and the caller's skip callback comes last, for colliders that got through the rest.
  bool Passes(const btCollisionObject* o, const QueryFilter& f) const {
    const Slot* s = SlotOf(o);
    if (!s || !s->inWorld) return false;
    if (f.staticOnly && s->desc.kind != BodyKind::Static) return false;
    if (f.ignore && IdOf(*s) == f.ignore) return false;
    if (s->desc.isTrigger && !f.hitTriggers) return false;
    if ((LayerBit(s->desc.layer) & f.layers) == 0) return false;
    return !f.skip || !f.skip(s->desc.user, f.skipContext);
  }

  // Makes the Bullet object from the description and the built shape and replaces the old one. The
  // shape must be ready and the old object already out of the world; adding the new one is left to
  // the caller.
  void MakeObject(Slot& s, uint32_t index) {
    const ColliderDesc& d = s.desc;
    btTransform t = Bt(d.position, d.rotation);
    if (d.isTrigger) {
      auto ghost = std::make_unique<btPairCachingGhostObject>();
      ghost->setCollisionShape(s.built.get());
      ghost->setWorldTransform(t);
      // Triggers are never simulated; the kinematic flag keeps them out of sleeping islands.
      ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Bullet refuses a pair when neither object is active. A trigger that never falls asleep
      // goes on measuring a body that came to rest inside it.
      ghost->setActivationState(DISABLE_DEACTIVATION);
      s.object = std::move(ghost);
    } else {
      bool dynamic = d.kind == BodyKind::Dynamic;
      // Zero mass means immovable to Bullet, which suits static and kinematic bodies. A dynamic
      // one gets at least 0.0001 here, so a tiny mass cannot turn into a near-infinite inverse.
      float mass = dynamic ? std::max(d.mass, 1e-4f) : 0.0f;
      btVector3 inertia(0, 0, 0);
      if (dynamic) s.built.get()->calculateLocalInertia(mass, inertia);
      // No motion state is passed, so the body starts from the transform below and its pose is
      // read straight from the object's world transform.
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.built.get(), inertia);
      info.m_startWorldTransform = t;
      info.m_friction = d.friction;
      info.m_restitution = d.restitution;
      info.m_linearDamping = Clamp01(d.linearDamping);
      info.m_angularDamping = Clamp01(d.angularDamping);
      auto body = std::make_unique<btRigidBody>(info);
      ApplyKindFlags(*body, d);
      s.object = std::move(body);
    }
    // The way back from a Bullet object to its slot. Without it SlotOf finds nothing, so the pair
    // filter and the queries would pass over the object.
    s.object->setUserIndex(static_cast<int>(index));
  }

  static void ApplyKindFlags(btRigidBody& body, const ColliderDesc& d) {
    // Both flags are cleared first, because Bullet marks a body of zero mass as static and a
    // kinematic one must not keep that mark.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (d.kind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (d.kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (d.kind == BodyKind::Kinematic) body.forceActivationState(DISABLE_DEACTIVATION);
    if (d.kind == BodyKind::Dynamic) {
      // The state is forced because the ordinary setter will not leave the never-sleep state. A
      // body that was kinematic could otherwise never go to sleep once dynamic.
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
      body.setFlags(d.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      // The flag stops the world from handing out its gravity later, but a value given earlier
      // stays in the body and has to be cleared as well.
      if (!d.useGravity) body.setGravity(btVector3(0, 0, 0));
    }
  }

  void AddToWorld(Slot& s) {
    // A disabled collider stays out quietly, so Create and the methods that reinsert can call this
    // without looking at the flag.
    if (s.inWorld || !s.desc.enabled) return;
    int group = static_cast<int>(LayerBit(s.desc.layer));
    int mask = static_cast<int>(collide[std::clamp(s.desc.layer, 0, kLayerCount - 1)]);
    // Rigid bodies need their own call: it also enters them among the simulated bodies and gives
    // them the world's gravity. A ghost is not a rigid body, so the cast yields null and it goes
    // in as a plain object.
    if (auto* body = btRigidBody::upcast(s.object.get()))
      world.addRigidBody(body, group, mask);
    else
      world.addCollisionObject(s.object.get(), group, mask);
    s.inWorld = true;
    TreesChanged();
  }

  void RemoveFromWorld(Slot& s) {
    if (!s.inWorld) return;
    if (auto* body = btRigidBody::upcast(s.object.get()))
      world.removeRigidBody(body);
    else
      world.removeCollisionObject(s.object.get());
    s.inWorld = false;
  }

  // Takes the collider out and puts it back, so the broadphase re-asks the pair filter.
  void Reinsert(Slot& s) {
    if (!s.inWorld) return;
    RemoveFromWorld(s);
    AddToWorld(s);
  }

  // Drops every overlap of `id`, reporting each as an exit.
  void EndPairsOf(ColliderId id) {
    auto touches = [&](const PairKey& p) { return p.trigger == id || p.other == id; };
    for (const PairKey& p : pairs)
      if (touches(p)) {
        const Slot* t = Find(p.trigger);
        const Slot* o = Find(p.other);
        events.push_back({TriggerEvent::Exit, p.trigger, p.other, t ? t->desc.user : 0, o ? o->desc.user : 0});
      }
    std::erase_if(pairs, touches);
  }

  // Collects the overlaps that hold now into `scratch`, then compares them with `pairs` from the
  // step before. Bullet moves the bodies first; this must follow the step to see where they ended
  // up.
  void MeasureTriggers() {
    scratch.clear();
    dispatcher.triggerPass = true;
    for (uint32_t i = 0; i < slots.size(); ++i) {
      Slot& s = slots[i];
      if (!s.live || !s.inWorld || !s.desc.isTrigger) continue;
      auto* ghost = static_cast<btPairCachingGhostObject*>(s.object.get());
      btHashedOverlappingPairCache* cache = ghost->getOverlappingPairCache();
      dispatcher.dispatchAllCollisionPairs(cache, world.getDispatchInfo(), &dispatcher);
      btBroadphasePairArray& arr = cache->getOverlappingPairArray();
      ColliderId self = s.Id(i);
      for (int k = 0; k < arr.size(); ++k) {
        btBroadphasePair& pair = arr[k];
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const Slot* other = SlotOf(o0 == ghost ? o1 : o0);
        // A pair whose bounds meet but for which no algorithm was created has no contacts to read.
        if (!other || !pair.m_algorithm) continue;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        bool touching = false;
        // Bullet also keeps contact points for shapes that are merely close, with a positive
        // distance. A point at 0.01 is a gap and does not count; 0 or -0.01 is a touch.
        for (int m = 0; m < manifolds.size() && !touching; ++m)
          for (int c = 0; c < manifolds[m]->getNumContacts() && !touching; ++c)
            touching = manifolds[m]->getContactPoint(c).getDistance() <= 0;
        if (!touching) continue;
        ColliderId otherId = IdOf(*other);
        PairKey key{self, otherId};
        // Two overlapping triggers each find the other. Putting the smaller id first turns both
        // finds into the same key, and the duplicate removal below leaves one, so the overlap is
        // reported once.
        if (other->desc.isTrigger && otherId < self) key = {otherId, self};
        scratch.push_back(key);
      }
    }
    dispatcher.triggerPass = false;
    std::sort(scratch.begin(), scratch.end());
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());

    auto emit = [&](TriggerEvent::Kind kind, const PairKey& p) {
      const Slot* t = Find(p.trigger);
      const Slot* o = Find(p.other);
      events.push_back({kind, p.trigger, p.other, t ? t->desc.user : 0, o ? o->desc.user : 0});
    };
    // Exits first, so something crossing from one zone into the next leaves before it enters.
    for (const PairKey& p : pairs)
      if (!std::binary_search(scratch.begin(), scratch.end(), p)) emit(TriggerEvent::Exit, p);
    for (const PairKey& p : scratch)
      if (!std::binary_search(pairs.begin(), pairs.end(), p)) emit(TriggerEvent::Enter, p);
    for (const PairKey& p : scratch)
      if (std::binary_search(pairs.begin(), pairs.end(), p)) emit(TriggerEvent::Stay, p);
    // The new list becomes the reference for the next step. The old one stays in `scratch` for its
    // memory and is cleared when the next measurement starts.
    pairs.swap(scratch);
  }

  btRigidBody* Body(ColliderId id) {
    Slot* s = Find(id);
    return s ? btRigidBody::upcast(s->object.get()) : nullptr;
  }
  btRigidBody* DynamicBody(ColliderId id) {
    Slot* s = Find(id);
    if (!s || s->desc.kind != BodyKind::Dynamic) return nullptr;
    return btRigidBody::upcast(s->object.get());
  }

  // Shared by SetTransform and Teleport; for anything but a kinematic body the two come out the
  // same. The description is updated along with the object, so an object built later starts from
  // this pose.
  void Place(Slot& s, Vec3 p, Quat q, bool teleport) {
    btTransform t = Bt(p, q);
    s.desc.position = p;
    s.desc.rotation = Normalized(q);
    btCollisionObject* o = s.object.get();
    o->setWorldTransform(t);
    if (auto* body = btRigidBody::upcast(o)) {
      // A kinematic body's step velocity comes from its interpolation transform; moving that
      // too makes the move a jump.
      if (teleport || s.desc.kind != BodyKind::Kinematic) body->setInterpolationWorldTransform(t);
      // A sleeping body would otherwise hang where it was put until something touched it.
      if (s.desc.kind == BodyKind::Dynamic) body->activate(true);
    }
    // Outside the world an object has no broadphase entry to update. Its bounds are worked out
    // when it is added.
    if (s.inWorld) world.updateSingleAabb(o);
    TreesChanged();
  }

  struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const Impl* w, const QueryFilter& f)
        : ClosestRayResultCallback(from, to), world(w), filter(f) {}
    // Replaces the library's check of group and mask bits with the full filter.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return world->Passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    const Impl* world;
    QueryFilter filter;
  };

  // One ray through the broadphase, each collider it meets tested as the library's own world
  // ray test does.
  struct SingleRay : btBroadphaseRayCallback {
    SingleRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& r)
        : result(r) {
      fromTrans.setIdentity();
      fromTrans.setOrigin(from);
      toTrans.setIdentity();
      toTrans.setOrigin(to);
      // Needs two different ends, or the direction cannot be normalised; LineCast refuses equal
      // ones. From the origin to (0, 0, -10) gives direction (0, 0, -1), a z inverse of -1 with
      // its sign set, and a length of 10. An axis with no movement gets a huge inverse instead of
      // a division by zero.
      btVector3 dir = (to - from).normalized();
      for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0;
      }
      m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
      // Nothing can be nearer than a hit at the very start, so the remaining leaves are passed
      // over quickly.
      if (result.m_closestHitFraction == btScalar(0)) return false;
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!result.needsCollision(o->getBroadphaseHandle())) return true;
      // Starts as the nearest hit so far, so the exact tests below report a hit only when it is
      // nearer still.
      btScalar fraction = result.m_closestHitFraction;
      btVector3 normal;
      switch (RayPrimitive(o->getCollisionShape(), o->getWorldTransform(), fraction, normal)) {
        case Primitive::Other:
          btCollisionWorld::rayTestSingle(fromTrans, toTrans, o, o->getCollisionShape(), o->getWorldTransform(), result);
          break;
        case Primitive::Hit: {
          btCollisionWorld::LocalRayResult hit(o, nullptr, normal, fraction);
          // The flag says the normal is already in world space; RayPrimitive has turned it.
          result.addSingleResult(hit, true);
          break;
        }
        case Primitive::Miss: break;
      }
      return true;
    }

    // Boxes, spheres and capsules (each alone or placed off centre) are met exactly here: the
    // library finds them by an iterative convex cast, several times dearer and a few
    // millimetres off. A ray that starts inside one misses it, as the library's does.
    enum class Primitive { Hit, Miss, Other };
    // Solves in the shape's own space. `fraction` is the limit on entry and the hit on exit, and
    // it and `normal` are written only for Hit. Other sends hulls, meshes and compounds of several
    // children to the library's test.
    Primitive RayPrimitive(const btCollisionShape* shape, btTransform t, btScalar& fraction, btVector3& normal) const {
      if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (compound->getNumChildShapes() != 1) return Primitive::Other;
        t = t * compound->getChildTransform(0);
        shape = compound->getChildShape(0);
      }
      const int type = shape->getShapeType();
      if (type != SPHERE_SHAPE_PROXYTYPE && type != BOX_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
        return Primitive::Other;
      // `d` is the whole segment and is not normalised, so a solution s is directly the fraction
      // along the ray, and turning into local space does not change it.
      const btVector3 p = t.invXform(fromTrans.getOrigin()), d = t.invXform(toTrans.getOrigin()) - p;
      btScalar best = fraction;
      btVector3 n;
      bool hit = false;
      // Where the segment p + s d (0 <= s < best) enters the ball of `radius` round `c`.
      auto ball = [&](const btVector3& c, btScalar radius) {
        const btVector3 m = p - c;
        // The nearer root of a s² + 2 b s + k = 0. From (0, 0, 5) along (0, 0, -10) to a unit ball
        // at the origin: a = 100, b = -50, k = 24, so s = (50 - 10) / 100 = 0.4, which is z = 1. k
        // <= 0 means the start is inside, b >= 0 that the ray leads away.
        const btScalar a = d.dot(d), b = m.dot(d), k = m.dot(m) - radius * radius;
        const btScalar disc = b * b - a * k;
        if (k <= 0 || b >= 0 || disc < 0) return;
        const btScalar s = (-b - btSqrt(disc)) / a;
        if (s >= 0 && s < best) {
          best = s;
          n = m + d * s;
          hit = true;
        }
      };
      if (type == SPHERE_SHAPE_PROXYTYPE) {
        ball(btVector3(0, 0, 0), static_cast<const btSphereShape*>(shape)->getRadius());
      } else if (type == BOX_SHAPE_PROXYTYPE) {
        const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        if (btFabs(p.x()) <= h.x() && btFabs(p.y()) <= h.y() && btFabs(p.z()) <= h.z()) return Primitive::Miss;
        // The box is the overlap of three slabs. The ray is inside from the latest entry to the
        // earliest exit. With half size 1, from (-5, 0, 0) along (10, 0, 0), x gives 0.4 to 0.6; y
        // and z have no movement and lie within, so the hit is at 0.4 on the face towards -x.
        btScalar enter = 0, leave = best;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
          // Parallel to this slab: outside it the ray can never meet the box, inside it the slab
          // sets no limit. Dividing by zero is avoided either way.
          if (d[i] == 0) {
            if (btFabs(p[i]) > h[i]) return Primitive::Miss;
            continue;
          }
          btScalar s0 = (-h[i] - p[i]) / d[i], s1 = (h[i] - p[i]) / d[i];
          if (s0 > s1) std::swap(s0, s1);
          if (s0 > enter) {
            enter = s0;
            axis = i;
          }
          leave = std::min(leave, s1);
          if (enter > leave) return Primitive::Miss;
        }
        if (axis < 0 || !(enter < best)) return Primitive::Miss;
        best = enter;
        n = btVector3(0, 0, 0);
        // The face that was entered looks against the ray's movement on that axis.
        n[axis] = d[axis] > 0 ? -1 : 1;
        hit = true;
      } else {
        auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const int up = capsule->getUpAxis();
        const btScalar r = capsule->getRadius(), half = capsule->getHalfHeight();
        // The closest point of the capsule's core line to the start. A start within the radius of
        // it is inside, whether beside the cylinder or in one of the ends.
        const btScalar along = btClamped(p[up], -half, half);
        btVector3 nearest(0, 0, 0);
        nearest[up] = along;
        if ((p - nearest).length2() <= r * r) return Primitive::Miss;
        // The side: the infinite cylinder, where the axial coordinate lies on the segment.
        btVector3 pp = p, dp = d;
        pp[up] = 0;
        dp[up] = 0;
        const btScalar a = dp.dot(dp), b = pp.dot(dp), k = pp.dot(pp) - r * r;
        // a is 0 for a ray along the capsule's axis, which can meet only the ends. The rest
        // mirrors the ball test, seen along the axis as a circle.
        if (a > 0 && k > 0 && b < 0 && b * b - a * k >= 0) {
          const btScalar s = (-b - btSqrt(b * b - a * k)) / a;
          const btScalar y = p[up] + d[up] * s;
          // A hit on the endless cylinder beyond the straight part is not on the capsule; there
          // the end balls decide.
          if (s >= 0 && s < best && y >= -half && y <= half) {
            best = s;
            n = pp + dp * s;
            hit = true;
          }
        }
        // Both balls compete with the side hit through `best`. A ball's surface inside the capsule
        // cannot win, since the ray has to cross the outer surface first.
        for (btScalar end : {-half, half}) {
          btVector3 c(0, 0, 0);
          c[up] = end;
          ball(c, r);
        }
      }
      if (!hit) return Primitive::Miss;
      fraction = best;
      // The normal was found in local space and with any length; the basis includes the turn of an
      // offset child.
      normal = (t.getBasis() * n).normalized();
      return Primitive::Hit;
    }
    btTransform fromTrans, toTrans;
    btCollisionWorld::RayResultCallback& result;
  };
  struct RayLeaves : btDbvt::ICollide {
    explicit RayLeaves(btBroadphaseRayCallback& c) : ray(c) {}
    void Process(const btDbvtNode* leaf) override { ray.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
    btBroadphaseRayCallback& ray;
  };

  // The broadphase keeps colliders that moved lately in one tree and those at rest in another;
  // static colliders move to the second two steps after they last moved. A ray that only
  // looks for static colliders skips the first tree (every soldier's hit boxes) while no
  // static collider it could hit is there. Worked out again after anything changed the trees.
  mutable uint64_t treesChanged = 1, treesCheckedAt = 0;
  mutable bool staticSolidMoving = true, staticTriggerMoving = true;
  void TreesChanged() { ++treesChanged; }
  bool SkipMovingTree(const QueryFilter& f) const {
    if (!f.staticOnly) return false;
    if (treesCheckedAt != treesChanged) {
      // Static solids and static triggers are noted apart. A trigger zone that was just moved then
      // forces the first tree only on rays that want triggers.
      staticSolidMoving = staticTriggerMoving = false;
      for (int stage = 0; stage < btDbvtBroadphase::STAGECOUNT; ++stage)
        for (const btDbvtProxy* p = broadphase.m_stageRoots[stage]; p; p = p->links[1]) {
          const Slot* s = SlotOf(static_cast<const btCollisionObject*>(p->m_clientObject));
          if (!s || s->desc.kind != BodyKind::Static) continue;
          (s->desc.isTrigger ? staticTriggerMoving : staticSolidMoving) = true;
        }
      treesCheckedAt = treesChanged;
    }
    return !staticSolidMoving && !(f.hitTriggers && staticTriggerMoving);
  }

  // Walks the trees directly so that one can be left out; set 0 holds recently moved colliders,
  // set 1 those at rest. The traversal stack is the broadphase's own, so no second ray may start
  // while one is under way, for instance from a skip callback.
  void CastRay(RayCallback& cb) const {
    SingleRay ray(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    RayLeaves leaves(ray);
    auto& bp = const_cast<btDbvtBroadphase&>(broadphase);
    btAlignedObjectArray<const btDbvtNode*>& stack = bp.m_rayTestStacks[0];
    const btVector3 none(0, 0, 0);
    for (int set = SkipMovingTree(cb.filter) ? 1 : 0; set < 2; ++set)
      bp.m_sets[set].rayTestInternal(bp.m_sets[set].m_root, cb.m_rayFromWorld, cb.m_rayToWorld,
                                     ray.m_rayDirectionInverse, ray.m_signs, ray.m_lambda_max, none, none, stack,
                                     leaves);
  }

  struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Impl* w, const QueryFilter& f)
        : ClosestConvexResultCallback(from, to), world(w), filter(f), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return world->Passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Drops surfaces the sweep is sliding along or leaving. Moving down (0, -1, 0), a floor with
      // normal (0, 1, 0) gives -1 and counts; a wall with normal (1, 0, 0) gives 0 and is ignored.
      // Returning here leaves the closest hit so far as it was.
      if (filter.ignoreBackfacing && n.dot(motion) >= 0) return 1;
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const Impl* world;
    QueryFilter filter;
    btVector3 motion;
  };

  struct ContactCallback : btCollisionWorld::ContactResultCallback {
    ContactCallback(const btCollisionObject* q, const Impl* w, const QueryFilter& f) : query(q), world(w), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return world->Passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      float distance = cp.getDistance();
      // A positive distance is a gap, not an overlap.
      if (distance > 0) return 0;
      bool queryIsA = a->getCollisionObject() == query;
      const btCollisionObject* other = queryIsA ? b->getCollisionObject() : a->getCollisionObject();
      // The contact normal lies on B and points towards A.
      btVector3 n = queryIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      hits.push_back({other, Ours(n), -distance});
      return 0;
    }
    struct Hit {
      const btCollisionObject* other;
      Vec3 normal;
      float depth;
    };
    const btCollisionObject* query;
    const Impl* world;
    QueryFilter filter;
    std::vector<Hit> hits;
  };
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Everything is checked before a slot is taken, so a refused description changes nothing and
// returns an empty id. A collider created disabled gets its slot and object but stays out of the
// world.
ColliderId PhysicsWorld::Create(const ColliderDesc& desc, std::string* error) {
  if (!IsFinite(desc.position) || !Finite(desc.rotation)) {
    if (error) *error = "the position or rotation is not a finite number";
    return {};
  }
  if (desc.layer < 0 || desc.layer >= kLayerCount) {
    if (error) *error = "the layer " + std::to_string(desc.layer) + " is outside 0..31";
    return {};
  }
  bool allowMesh = desc.isTrigger || desc.kind != BodyKind::Dynamic;
  if (!CheckShape(desc.shape, allowMesh, error)) return {};
  // Written as a negated comparison so that a NaN mass is refused too.
  if (desc.kind == BodyKind::Dynamic && !(desc.mass > 0 && Finite(desc.mass))) {
    if (error) *error = "a dynamic body needs a finite mass above zero";
    return {};
  }
  Impl& w = *impl_;
  uint32_t index;
  if (!w.freeSlots.empty()) {
    index = w.freeSlots.back();
    w.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(w.slots.size());
    w.slots.emplace_back();
  }
  Impl::Slot& s = w.slots[index];
  s.live = true;
  s.desc = desc;
  // The built shape is what counts from here on; keeping the description's points or mesh would
  // only hold memory.
  s.desc.shape = {};
  s.desc.rotation = Normalized(desc.rotation);
  BuildShape(desc.shape, s.built);
  w.MakeObject(s, index);
  w.AddToWorld(s);
  ++w.liveCount;
  return s.Id(index);
}

void PhysicsWorld::Destroy(ColliderId id) {
  Impl& w = *impl_;
  Impl::Slot* s = w.Find(id);
  if (!s) return;
  // Comes first: the exit events need the slot still live to find its user value.
  w.EndPairsOf(id);
  w.RemoveFromWorld(*s);
  s->object.reset();
  s->built.reset();
  s->live = false;
  // Old ids stop matching from here on. When the counter wraps round to 0 it goes on to 1, so no
  // live collider has generation 0.
  if (++s->generation == 0) s->generation = 1;
  w.freeSlots.push_back(id.index);
  --w.liveCount;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->Find(id) != nullptr; }
size_t PhysicsWorld::ColliderCount() const { return impl_->liveCount; }

// Replaces the whole Impl, which gives back memory the pools, trees and tables have grown to.
// Layer tables, gravity and counters are carried over. A new one is built rather than the old one
// reset, because Bullet's callbacks hold the address of the Impl they belong to.
void PhysicsWorld::RestartIfEmpty() {
  if (impl_->liveCount != 0) return;
  auto fresh = std::make_unique<Impl>();
  std::copy(std::begin(impl_->collide), std::end(impl_->collide), std::begin(fresh->collide));
  std::copy(std::begin(impl_->queryMask), std::end(impl_->queryMask), std::begin(fresh->queryMask));
  fresh->world.setGravity(impl_->world.getGravity());
  fresh->steps = impl_->steps;
  fresh->ticks = impl_->ticks;
  impl_ = std::move(fresh);
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
  Impl::Slot* s = impl_->Find(id);
  if (!s || s->desc.enabled == enabled) return;
  s->desc.enabled = enabled;
  if (enabled) {
    impl_->AddToWorld(*s);
    impl_->world.updateSingleAabb(s->object.get());
  } else {
    // Exits are queued now rather than at the next step, while both parties can still be looked
    // up.
    impl_->EndPairsOf(id);
    impl_->RemoveFromWorld(*s);
  }
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
  const Impl::Slot* s = impl_->Find(id);
  return s && s->desc.enabled;
}

// Solid colliders and triggers are different Bullet objects, a rigid body and a ghost, so the
// object is replaced while the shape is kept. Overlaps already listed are settled by the next
// measurement.
void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
  Impl& w = *impl_;
  Impl::Slot* s = w.Find(id);
  if (!s || s->desc.isTrigger == isTrigger) return;
  if (!isTrigger && s->desc.kind == BodyKind::Dynamic && s->built.mesh) return;  // a mesh never simulates
  bool wasIn = s->inWorld;
  w.RemoveFromWorld(*s);
  s->desc.isTrigger = isTrigger;
  w.MakeObject(*s, id.index);
  if (wasIn) w.AddToWorld(*s);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
  const Impl::Slot* s = impl_->Find(id);
  return s && s->desc.isTrigger;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
  Impl::Slot* s = impl_->Find(id);
  if (!s || layer < 0 || layer >= kLayerCount || s->desc.layer == layer) return;
  s->desc.layer = layer;
  // Group and mask are fixed when the object is added and existing pairs are not asked about
  // again, so the new layer takes effect by reinserting.
  impl_->Reinsert(*s);
}

int PhysicsWorld::Layer(ColliderId id) const {
  const Impl::Slot* s = impl_->Find(id);
  return s ? s->desc.layer : 0;
}

bool PhysicsWorld::SetShape(ColliderId id, const ShapeDesc& shape, std::string* error) {
  Impl& w = *impl_;
  Impl::Slot* s = w.Find(id);
  if (!s) {
    if (error) *error = "no such collider";
    return false;
  }
  // A refused shape leaves the old one in place.
  if (!CheckShape(shape, s->desc.isTrigger || s->desc.kind != BodyKind::Dynamic, error)) return false;
  btCollisionObject* o = s->object.get();
  // The simulation moves the Bullet object and not the description. MakeObject starts from the
  // description, so the current pose is copied back before the object goes.
  s->desc.position = Ours(o->getWorldTransform().getOrigin());
  s->desc.rotation = Ours(o->getWorldTransform().getRotation());
  // Read before the old object is freed and given to the new one below, so a dynamic body keeps
  // moving through a change of shape.
  Vec3 v = LinearVelocity(id), av = AngularVelocity(id);
  bool wasIn = s->inWorld;
  w.RemoveFromWorld(*s);
  s->object.reset();
  BuildShape(shape, s->built);
  w.MakeObject(*s, id.index);
  if (auto* body = btRigidBody::upcast(s->object.get()); body && s->desc.kind == BodyKind::Dynamic) {
    body->setLinearVelocity(Bt(v));
    body->setAngularVelocity(Bt(av));
  }
  if (wasIn) w.AddToWorld(*s);
  return true;
}

uint64_t PhysicsWorld::User(ColliderId id) const {
  const Impl::Slot* s = impl_->Find(id);
  return s ? s->desc.user : 0;
}

// On a kinematic body the move becomes a velocity in the next step: 0.1 m in a step of 0.02 s
// counts as 5 m/s and pushes what it meets. Teleport makes the same move without that velocity.
void PhysicsWorld::SetTransform(ColliderId id, Vec3 position, Quat rotation) {
  Impl::Slot* s = impl_->Find(id);
  if (!s || !IsFinite(position) || !Finite(rotation)) return;
  impl_->Place(*s, position, rotation, false);
}

void PhysicsWorld::Teleport(ColliderId id, Vec3 position, Quat rotation) {
  Impl::Slot* s = impl_->Find(id);
  if (!s || !IsFinite(position) || !Finite(rotation)) return;
  impl_->Place(*s, position, rotation, true);
}

// Read from the Bullet object, since the description does not follow the simulation.
Vec3 PhysicsWorld::Position(ColliderId id) const {
  const Impl::Slot* s = impl_->Find(id);
  return s ? Ours(s->object->getWorldTransform().getOrigin()) : Vec3{};
}

Quat PhysicsWorld::Rotation(ColliderId id) const {
  const Impl::Slot* s = impl_->Find(id);
  return s ? Normalized(Ours(s->object->getWorldTransform().getRotation())) : Quat{};
}

void PhysicsWorld::SetKind(ColliderId id, BodyKind kind) {
  Impl& w = *impl_;
  Impl::Slot* s = w.Find(id);
  if (!s || s->desc.kind == kind) return;
  if (kind == BodyKind::Dynamic && !s->desc.isTrigger && s->built.mesh) return;  // a mesh never simulates
  bool wasIn = s->inWorld;
  // The kind decides in which of Bullet's lists the body belongs, so it has to leave them before
  // its flags change.
  w.RemoveFromWorld(*s);
  s->desc.kind = kind;
  w.TreesChanged();
  // A trigger has no rigid body to convert. For it only the stored kind changes, and going back
  // into the world lets the pair filter judge it anew.
  if (auto* body = btRigidBody::upcast(s->object.get())) {
    // Start from where the body is now, at rest.
    btTransform t = body->getWorldTransform();
    body->setInterpolationWorldTransform(t);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    if (kind == BodyKind::Dynamic) {
      float mass = std::max(s->desc.mass, 1e-4f);
      btVector3 inertia(0, 0, 0);
      s->built.get()->calculateLocalInertia(mass, inertia);
      body->setMassProps(mass, inertia);
    } else {
      body->setMassProps(0, btVector3(0, 0, 0));
    }
    body->updateInertiaTensor();
    // Has to follow setMassProps, which sets or clears the static flag according to the mass and
    // would undo a kinematic mark.
    Impl::ApplyKindFlags(*body, s->desc);
  }
  if (wasIn) w.AddToWorld(*s);
}

BodyKind PhysicsWorld::Kind(ColliderId id) const {
  const Impl::Slot* s = impl_->Find(id);
  return s ? s->desc.kind : BodyKind::Static;
}

void PhysicsWorld::SetMass(ColliderId id, float mass) {
  Impl::Slot* s = impl_->Find(id);
  if (!s || !(mass > 0) || !Finite(mass)) return;
  // Kept even when the body is not dynamic now, so that SetKind can use it later.
  s->desc.mass = mass;
  if (btRigidBody* body = impl_->DynamicBody(id)) {
    btVector3 inertia(0, 0, 0);
    s->built.get()->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
  }
}

void PhysicsWorld::SetUseGravity(ColliderId id, bool use) {
  Impl::Slot* s = impl_->Find(id);
  if (!s || s->desc.useGravity == use) return;
  s->desc.useGravity = use;
  if (btRigidBody* body = impl_->DynamicBody(id)) {
    body->setFlags(use ? body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The world gives its gravity to a body when the body is added, so one that is already in must
    // be given it here. Waking it lets a resting body start to fall.
    body->setGravity(use ? impl_->world.getGravity() : btVector3(0, 0, 0));
    body->activate(true);
  }
}

void PhysicsWorld::SetDamping(ColliderId id, float linear, float angular) {
  Impl::Slot* s = impl_->Find(id);
  if (!s) return;
  // Stored for triggers as well, which have no rigid body now; a body built later takes the values
  // from the description.
  s->desc.linearDamping = Clamp01(linear);
  s->desc.angularDamping = Clamp01(angular);
  if (btRigidBody* body = impl_->Body(id)) body->setDamping(s->desc.linearDamping, s->desc.angularDamping);
}

Vec3 PhysicsWorld::LinearVelocity(ColliderId id) const {
  btRigidBody* body = impl_->Body(id);
  return body ? Ours(body->getLinearVelocity()) : Vec3{};
}

Vec3 PhysicsWorld::AngularVelocity(ColliderId id) const {
  btRigidBody* body = impl_->Body(id);
  return body ? Ours(body->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::SetLinearVelocity(ColliderId id, Vec3 v) {
  if (btRigidBody* body = impl_->DynamicBody(id); body && IsFinite(v)) {
    body->activate(true);
    body->setLinearVelocity(Bt(v));
  }
}

void PhysicsWorld::SetAngularVelocity(ColliderId id, Vec3 w) {
  if (btRigidBody* body = impl_->DynamicBody(id); body && IsFinite(w)) {
    body->activate(true);
    body->setAngularVelocity(Bt(w));
  }
}

// With mass 2, a push of 10 and a step of 0.02, the speed gained is 0.1 for Force, 0.2 for
// Acceleration, 5 for Impulse and 10 for VelocityChange. The first two act over the next step, the
// last two at once.
void PhysicsWorld::AddForce(ColliderId id, Vec3 force, ForceMode mode) {
  btRigidBody* body = impl_->DynamicBody(id);
  if (!body || !IsFinite(force)) return;
  body->activate(true);  // a sleeping body ignores pushes
  float mass = body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 0.0f;
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(Bt(force)); break;
    case ForceMode::Acceleration: body->applyCentralForce(Bt(force * mass)); break;
    case ForceMode::Impulse: body->applyCentralImpulse(Bt(force)); break;
    case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + Bt(force)); break;
  }
}

void PhysicsWorld::AddForceAtPosition(ColliderId id, Vec3 force, Vec3 worldPoint, ForceMode mode) {
  btRigidBody* body = impl_->DynamicBody(id);
  if (!body || !IsFinite(force) || !IsFinite(worldPoint)) return;
  body->activate(true);
  // The lever arm from the centre of mass, in world axes. A push off centre also makes the body
  // spin.
  btVector3 rel = Bt(worldPoint) - body->getCenterOfMassPosition();
  float mass = body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 0.0f;
  switch (mode) {
    case ForceMode::Force: body->applyForce(Bt(force), rel); break;
    case ForceMode::Acceleration: body->applyForce(Bt(force * mass), rel); break;
    case ForceMode::Impulse: body->applyImpulse(Bt(force), rel); break;
    // Multiplying by the mass cancels it again: a change of 3 on mass 2 is an impulse of 6, which
    // adds 3 to the speed, plus the spin from the lever arm.
    case ForceMode::VelocityChange: body->applyImpulse(Bt(force * mass), rel); break;
  }
}

void PhysicsWorld::AddExplosionForce(ColliderId id, float force, Vec3 center, float radius, float upwardsModifier,
                                     ForceMode mode) {
  btRigidBody* body = impl_->DynamicBody(id);
  if (!body || !Finite(force) || !IsFinite(center) || !Finite(radius) || !Finite(upwardsModifier)) return;
  Vec3 com = Ours(body->getCenterOfMassPosition());
  float distance = Distance(com, center);
  float scale = 1.0f;
  // Falls off in a straight line to zero at the rim: at distance 4 of radius 10 the scale is 0.6,
  // so a force of 500 pushes with 300. A radius of zero or less means full force at any distance.
  if (radius > 0) {
    if (distance > radius) return;
    scale = 1.0f - distance / radius;
  }
  // Lowering the origin tilts the push upwards. The falloff above still uses the true centre.
  Vec3 origin = center - Vec3::Up() * upwardsModifier;
  Vec3 dir = Normalized(com - origin);
  // A body exactly at the lowered origin has no direction to be pushed in, so it goes straight up.
  if (dir == Vec3{}) dir = Vec3::Up();
  AddForce(id, dir * (force * scale), mode);
}

bool PhysicsWorld::IsSleeping(ColliderId id) const {
  btRigidBody* body = impl_->DynamicBody(id);
  return body && !body->isActive();
}

void PhysicsWorld::WakeUp(ColliderId id) {
  if (btRigidBody* body = impl_->DynamicBody(id)) body->activate(true);
}

void PhysicsWorld::SetGravity(Vec3 g) {
  if (IsFinite(g)) impl_->world.setGravity(Bt(g));
}

Vec3 PhysicsWorld::Gravity() const { return Ours(impl_->world.getGravity()); }

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  Impl& w = *impl_;
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  if (w.LayersMeet(a, b) == collide) return;
  if (collide) {
    // Both halves are written, which keeps the table symmetric; LayersMeet relies on that.
    w.collide[a] |= LayerBit(b);
    w.collide[b] |= LayerBit(a);
  } else {
    w.collide[a] &= ~LayerBit(b);
    w.collide[b] &= ~LayerBit(a);
  }
  // The broadphase asks the pair filter only when a pair first meets.
  for (auto& s : w.slots)
    if (s.live && (s.desc.layer == a || s.desc.layer == b)) w.Reinsert(s);
}

bool PhysicsWorld::LayersCollide(int a, int b) const { return impl_->LayersMeet(a, b); }

LayerMask PhysicsWorld::CollisionMask(int layer) const {
  return layer >= 0 && layer < kLayerCount ? impl_->collide[layer] : 0;
}

// Only stored for callers to read back. The casts below go by the layers in the filter they are
// given.
void PhysicsWorld::SetQueryMask(int layer, LayerMask mask) {
  if (layer >= 0 && layer < kLayerCount) impl_->queryMask[layer] = mask;
}

LayerMask PhysicsWorld::QueryMask(int layer) const {
  return layer >= 0 && layer < kLayerCount ? impl_->queryMask[layer] : kAllLayers;
}

void PhysicsWorld::Step(float dt) {
  // The negated test also turns away NaN.
  if (!(dt > 0) || !Finite(dt)) return;
  // Exactly one internal step of dt: the fixed step is the engine's, not Bullet's. Should
  // Bullet's time keeping ever leave it a hair short of a step, the step is made anyway.
  uint64_t before = impl_->ticks;
  impl_->world.stepSimulation(dt, 1, dt);
  // Zero substeps selects Bullet's variable step, which advances by dt whatever time it had saved
  // up.
  if (impl_->ticks == before) impl_->world.stepSimulation(dt, 0);
  // The step moves leaves between the broadphase trees, so what SkipMovingTree remembered no
  // longer holds.
  impl_->TreesChanged();
  ++impl_->steps;
  impl_->MeasureTriggers();
}

uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

void PhysicsWorld::TakeEvents(std::vector<TriggerEvent>& out) {
  // The two buffers change places: the caller gets the queued events, and its emptied vector
  // collects the next ones without a new allocation.
  out.clear();
  out.swap(impl_->events);
}

bool PhysicsWorld::HasEvents() const { return !impl_->events.empty(); }

// Answers from the overlaps of the last step, less those ended since by switching off or
// destroying. A collider moved after the step still shows its old overlaps.
std::vector<ColliderId> PhysicsWorld::Overlapping(ColliderId id) const {
  std::vector<ColliderId> out;
  for (const PairKey& p : impl_->pairs) {
    if (p.trigger == id) out.push_back(p.other);
    if (p.other == id) out.push_back(p.trigger);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance, PhysicsHit& hit,
                           const QueryFilter& filter) const {
  Vec3 dir = Normalized(direction);
  // NaN needs its own test, since it is not <= 0. Infinity passes and is cut to kUnlimitedDistance
  // below.
  if (dir == Vec3{} || !IsFinite(origin) || std::isnan(maxDistance) || maxDistance <= 0) return false;
  float length = std::min(maxDistance, kUnlimitedDistance);
  return LineCast(origin, origin + dir * length, hit, filter);
}

// `hit` is written only on success. The two ends must differ, as SingleRay divides by the distance
// between them.
bool PhysicsWorld::LineCast(Vec3 from, Vec3 to, PhysicsHit& hit, const QueryFilter& filter) const {
  if (!IsFinite(from) || !IsFinite(to) || from == to) return false;
  Impl::RayCallback cb(Bt(from), Bt(to), impl_.get(), filter);
  impl_->CastRay(cb);
  if (!cb.hasHit()) return false;
  const Impl::Slot* s = impl_->SlotOf(cb.m_collisionObject);
  if (!s) return false;
  hit.collider = impl_->IdOf(*s);
  hit.user = s->desc.user;
  hit.point = Ours(cb.m_hitPointWorld);
  hit.normal = Normalized(Ours(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * Distance(from, to);
  return true;
}

// The reported distance is how far the sphere's centre travels before touching, not the distance
// to the contact point.
bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, PhysicsHit& hit,
                              const QueryFilter& filter) const {
  Vec3 dir = Normalized(direction);
  if (dir == Vec3{} || std::isnan(maxDistance) || maxDistance <= 0) return false;
  float length = std::min(maxDistance, kUnlimitedDistance);
  return ShapeCast(ShapeDesc::Sphere(radius), Quat{}, origin, origin + dir * length, hit, filter);
}

bool PhysicsWorld::ShapeCast(const ShapeDesc& shape, Quat rotation, Vec3 from, Vec3 to, PhysicsHit& hit,
                             const QueryFilter& filter) const {
  if (shape.kind == ShapeKind::Mesh || !CheckShape(shape, false, nullptr)) return false;
  if (!IsFinite(from) || !IsFinite(to) || !Finite(rotation) || from == to) return false;
  // An offset would make BuildShape wrap the shape in a compound, which is not convex and would
  // make the cast to btConvexShape wrong. The offset goes into the two ends instead.
  ShapeDesc centred = shape;
  centred.center = {};
  BuiltShape built;
  BuildShape(centred, built);
  // Turned with the shape, then added to both ends: a centre of (0, 0.9, 0) without rotation
  // sweeps from 0.9 above `from` to 0.9 above `to`. The length is unchanged, so the distance below
  // still fits the caller's line.
  Vec3 offset = Normalized(rotation) * shape.center;
  btTransform a = Bt(from + offset, rotation), b = Bt(to + offset, rotation);
  Impl::SweepCallback cb(a.getOrigin(), b.getOrigin(), impl_.get(), filter);
  impl_->world.convexSweepTest(static_cast<btConvexShape*>(built.get()), a, b, cb);
  if (!cb.hasHit()) return false;
  const Impl::Slot* s = impl_->SlotOf(cb.m_hitCollisionObject);
  if (!s) return false;
  hit.collider = impl_->IdOf(*s);
  hit.user = s->desc.user;
  hit.point = Ours(cb.m_hitPointWorld);
  hit.normal = Normalized(Ours(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * Distance(from, to);
  return true;
}

// Runs through Penetrations, so a refused radius gives an empty list, and touching exactly at the
// surface counts as overlapping.
void PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<ColliderId>& out,
                                 const QueryFilter& filter) const {
  out.clear();
  std::vector<Penetration> touching;
  Penetrations(ShapeDesc::Sphere(radius), center, Quat{}, touching, filter);
  for (const Penetration& p : touching) out.push_back(p.collider);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PhysicsWorld::Penetrations(const ShapeDesc& shape, Vec3 position, Quat rotation, std::vector<Penetration>& out,
                                const QueryFilter& filter) const {
  out.clear();
  if (shape.kind == ShapeKind::Mesh || !CheckShape(shape, false, nullptr)) return;
  if (!IsFinite(position) || !Finite(rotation)) return;
  BuiltShape built;
  BuildShape(shape, built);
  // The probe is never added to the world, so it triggers no events and cannot find itself. It
  // must be declared after `built`, whose shape it uses.
  btCollisionObject probe;
  probe.setCollisionShape(built.get());
  probe.setWorldTransform(Bt(position, rotation));
  Impl::ContactCallback cb(&probe, impl_.get(), filter);
  impl_->world.contactTest(&probe, cb);
  // The deepest contact with each collider.
  for (const auto& h : cb.hits) {
    const Impl::Slot* s = impl_->SlotOf(h.other);
    if (!s) continue;
    ColliderId id = impl_->IdOf(*s);
    auto it = std::find_if(out.begin(), out.end(), [&](const Penetration& p) { return p.collider == id; });
    if (it == out.end())
      out.push_back({id, h.normal, h.depth});
    else if (h.depth > it->depth)
      *it = {id, h.normal, h.depth};
  }
  // Bullet's order follows the trees' layout; sorting by id gives callers a steady one.
  std::sort(out.begin(), out.end(), [](const Penetration& a, const Penetration& b) { return a.collider < b.collider; });
}

}  // namespace outpost
