/*
 * Answers sight questions from a hash table of recent casts, and casts anew only when the stored
 * answer is too old and the frame still has budget. Clear first does the per-frame reset and the
 * occasional clear-out, then looks up, and last casts and stores. The table probes linearly and
 * loses entries only when Rebuild refills it from the other table, so no probe chain is ever cut.
 * The body test keeps no state: its caller passes in the list made by Bodies.
 */
#include "platform/ai/SightService.h"

#include <algorithm>

#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/physics/PhysicsSystem.h"

namespace outpost {

namespace {

constexpr size_t kFirstCapacity = 4096;  // slots, a power of two: a 200-soldier fight never grows it
constexpr double kPurgeSeconds = 2;      // game seconds between clear-outs of old answers
constexpr double kKeepSeconds = 1;       // answers older than this go at a clear-out
constexpr float kBodyRadius = 0.35f;     // metres
constexpr float kBodyHeight = 1.8f;      // metres, from the feet

// Masking with capacity - 1 needs a power of two, which the first capacity and the doubling in
// Insert keep.
size_t Slot(uint64_t viewer, uint64_t target, uint32_t part, size_t capacity) {
  uint64_t h = viewer * 0x9E3779B97F4A7C15ull;
  h ^= target + 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  h ^= part * 0x165667B19E3779F9ull;
  h ^= h >> 29;
  return static_cast<size_t>(h) & (capacity - 1);
}

// Squared distance between the segments p0-p1 and q0-q1.
float SegmentDistance2(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1) {
  Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  float s = 0, t = 0;
  // Segments with a squared length up to 1e-8 count as points, which also avoids dividing by zero
  // below.
  if (a <= 1e-8f && e <= 1e-8f) return Dot(r, r);
  if (a <= 1e-8f) {
    t = Clamp(f / e, 0, 1);
  } else {
    float c = Dot(d1, r);
    if (e <= 1e-8f) {
      s = Clamp(-c / a, 0, 1);
    } else {
      float b = Dot(d1, d2), denom = a * e - b * b;
      // Nearly parallel segments have no single closest pair, so s starts at 0 and t follows from
      // it.
      s = denom > 1e-8f ? Clamp((b * f - c * e) / denom, 0, 1) : 0.0f;
      t = (b * s + f) / e;
      // The closest point lies beyond an end of the second segment: pin t to that end and solve s
      // again for it.
      if (t < 0) {
        t = 0;
        s = Clamp(-c / a, 0, 1);
      } else if (t > 1) {
        t = 1;
        s = Clamp((b - c) / a, 0, 1);
      }
    }
  }
  Vec3 d = (p0 + d1 * s) - (q0 + d2 * t);
  return Dot(d, d);
}

}  // namespace

bool SightService::StaticLineClear(Engine& engine, Vec3 from, Vec3 to, const Entity* viewer, const Entity* target) {
  const PhysicsSystem* physics = engine.Find<PhysicsSystem>();
  if (!physics) return true;
  QueryOptions options;
  options.staticOnly = true;
  options.ignore = viewer;
  RaycastHit hit;
  if (!physics->Linecast(from, to, hit, options)) return true;
  // A hit on the target or an object under it still counts as clear, since the line got as far as
  // the target.
  return target && hit.entity && hit.entity->IsSelfOrUnder(target);
}

void SightService::Bodies(const std::vector<TeamMember*>& members, std::vector<Body>& out) {
  out.clear();
  for (TeamMember* m : members)
    if (m->CanBeTargeted()) out.push_back({m->GetEntity()->Position(), m->GetEntity(), m->team});
}

bool SightService::BodyInTheWay(const std::vector<Body>& bodies, Vec3 from, Vec3 to, int team, const Entity* a,
                                const Entity* b) {
  // The box covers x and z only; height is left to the capsule test.
  const Vec3 lo{std::min(from.x, to.x) - kBodyRadius, 0, std::min(from.z, to.z) - kBodyRadius};
  const Vec3 hi{std::max(from.x, to.x) + kBodyRadius, 0, std::max(from.z, to.z) + kBodyRadius};
  for (const Body& body : bodies) {
    const Vec3 feet = body.feet;
    // Most bodies lie outside the segment's box: no capsule test for them.
    if (feet.x < lo.x || feet.x > hi.x || feet.z < lo.z || feet.z > hi.z) continue;
    if (team != kAnyTeam && body.team != team) continue;
    if ((a && body.object->IsSelfOrUnder(a)) || (b && body.object->IsSelfOrUnder(b))) continue;
    // The capsule's axis runs from 0.35 to 1.45 m above the feet, so its round ends reach 0 and
    // 1.8 m.
    const Vec3 bottom = feet + Vec3{0, kBodyRadius, 0}, top = feet + Vec3{0, kBodyHeight - kBodyRadius, 0};
    if (SegmentDistance2(from, to, bottom, top) < kBodyRadius * kBodyRadius) return true;
  }
  return false;
}

SightService::Entry* SightService::Find(uint64_t viewer, uint64_t target, uint32_t part) {
  if (table_.empty()) return nullptr;
  const size_t mask = table_.size() - 1;
  for (size_t i = Slot(viewer, target, part, table_.size());; i = (i + 1) & mask) {
    Entry& e = table_[i];
    // A free slot ends the search, as Insert would have put the key there or earlier.
    if (e.viewer == 0) return nullptr;
    if (e.viewer == viewer && e.target == target && e.part == part) return &e;
  }
}

SightService::Entry& SightService::Insert(uint64_t viewer, uint64_t target, uint32_t part) {
  // At most half full, so a look-up always meets a free slot soon.
  if (table_.empty() || 2 * (used_ + 1) > table_.size())
    Rebuild(std::max(kFirstCapacity, table_.size() * 2), -1e18, 0);
  const size_t mask = table_.size() - 1;
  size_t i = Slot(viewer, target, part, table_.size());
  while (table_[i].viewer != 0) i = (i + 1) & mask;
  Entry& e = table_[i];
  e.viewer = viewer;
  e.target = target;
  e.part = part;
  ++used_;
  return e;
}

void SightService::Rebuild(size_t capacity, double now, double keepSeconds) {
  spare_.assign(capacity, Entry{});
  // The old entries are now in spare_ and are placed again one by one, because a slot depends on
  // the capacity and on collisions.
  std::swap(table_, spare_);
  used_ = 0;
  // Both tables keep the size, so the clear-outs that follow allocate nothing.
  const size_t oldSize = spare_.size();
  spare_.reserve(capacity);
  const size_t mask = capacity - 1;
  for (size_t k = 0; k < oldSize; ++k) {
    const Entry& old = spare_[k];
    // Growth passes now = -1e18, so each age is hugely negative and all used entries stay. A
    // clear-out at 50 s with 1 s to keep drops an answer from 48.5 s and keeps one from 49.5 s.
    if (old.viewer == 0 || now - old.time > keepSeconds) continue;
    size_t i = Slot(old.viewer, old.target, old.part, capacity);
    while (table_[i].viewer != 0) i = (i + 1) & mask;
    table_[i] = old;
    ++used_;
  }
}

bool SightService::Clear(Engine& engine, const Entity& viewerObject, const Entity& targetObject, uint32_t part,
                         Vec3 from, Vec3 to, bool* deferred) {
  if (deferred) *deferred = false;
  uint64_t viewer = viewerObject.Id(), target = targetObject.Id();
  if (viewer == 0) viewer = ~0ull;  // 0 marks a free slot
  const Time& time = engine.GetTime();
  const double now = time.time;
  if (time.frameCount != frame_) {
    frame_ = time.frameCount;
    castsThisFrame_ = 0;
    if (now >= nextPurge_) {
      nextPurge_ = now + kPurgeSeconds;
      // Must come before Find: a rebuild swaps the tables, and an entry pointer taken earlier
      // would no longer point into table_.
      if (!table_.empty()) Rebuild(table_.size(), now, kKeepSeconds);
    }
  }
  Entry* e = Find(viewer, target, part);
  // At the default 0.1 s, a cast made at 10.00 s still answers at 10.05 s but not at 10.20 s.
  if (e && now - e->time < freshSeconds) {
    ++reused_;
    return e->clear;
  }
  if (castsThisFrame_ >= budgetPerFrame) {
    ++deferred_;
    if (deferred) *deferred = true;
    return e && e->clear;
  }
  ++castsThisFrame_;
  ++casts_;
  const bool clear = StaticLineClear(engine, from, to, &viewerObject, &targetObject);
  // A stale entry is overwritten in place, so a key never takes two slots.
  if (!e) e = &Insert(viewer, target, part);
  e->clear = clear;
  e->time = now;
  return clear;
}

}  // namespace outpost
