#include "platform/physics/CapsuleMover.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace outpost {

namespace {
constexpr float kTiny = 1e-5f;
constexpr int kSlideIterations = 4;
Vec3 Horizontal(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

CapsuleMover::CapsuleMover(PhysicsWorld& world, const CapsuleMoverSettings& settings, Vec3 feet)
    : world_(world), settings_(settings) {
  settings_.radius = std::max(settings_.radius, 0.01f);
  height_ = std::max(settings_.height, 2 * settings_.radius);
  center_ = feet + Vec3{0, height_ * 0.5f, 0};
  ColliderDesc desc;
  desc.shape = Shape(height_);
  desc.position = center_;
  desc.kind = BodyKind::Kinematic;
  desc.layer = settings_.layer;
  desc.user = settings_.user;
  collider_ = world_.Create(desc);
}

CapsuleMover::~CapsuleMover() { world_.Destroy(collider_); }

ShapeDesc CapsuleMover::Shape(float height) const { return ShapeDesc::Capsule(settings_.radius, height, 1); }

QueryFilter CapsuleMover::Filter() const {
  QueryFilter f;
  f.layers = settings_.collideWith & world_.CollisionMask(settings_.layer);
  f.hitTriggers = false;
  f.ignore = collider_;
  f.ignoreBackfacing = true;
  return f;
}

bool CapsuleMover::Sweep(Vec3 from, Vec3 to, PhysicsHit& hit) const {
  return world_.ShapeCast(Shape(height_), Quat{}, from, to, hit, Filter());
}

bool CapsuleMover::Walkable(Vec3 normal) const {
  return normal.y >= std::cos(Clamp(settings_.slopeLimit, 0.0f, 90.0f) * kDegToRad) - 1e-4f;
}

void CapsuleMover::Depenetrate() {
  std::vector<Penetration> contacts;
  QueryFilter f = Filter();
  f.ignoreBackfacing = false;
  for (int i = 0; i < 4; ++i) {
    world_.Penetrations(Shape(height_), center_, Quat{}, contacts, f);
    if (contacts.empty()) return;
    // Out of the deepest first; the others are looked at again from there.
    auto deepest = std::max_element(contacts.begin(), contacts.end(),
                                    [](const Penetration& a, const Penetration& b) { return a.depth < b.depth; });
    center_ += deepest->normal * (deepest->depth + settings_.skinWidth * 0.5f);
  }
}

bool CapsuleMover::EdgeSupport(const PhysicsHit& hit, Vec3& ground) const {
  // Only a touch on the bottom cap can be an edge; the cylinder's side touches walls.
  float capCentre = center_.y - (height_ * 0.5f - settings_.radius);
  if (hit.point.y > capCentre) return false;
  Vec3 out = Normalized(Horizontal(hit.point - center_));
  Vec3 from = hit.point + out * 0.01f + Vec3{0, 0.05f, 0};
  PhysicsHit surface;
  QueryFilter f = Filter();
  f.ignoreBackfacing = false;
  if (!world_.RayCast(from, {0, -1, 0}, 0.1f, surface, f) || !Walkable(surface.normal)) return false;
  ground = surface.normal;
  return true;
}

void CapsuleMover::Slide(Vec3 motion, uint8_t& flags) {
  Vec3 remaining = motion;
  for (int i = 0; i < kSlideIterations; ++i) {
    float length = Length(remaining);
    if (length < kTiny) return;
    PhysicsHit hit;
    if (!Sweep(center_, center_ + remaining, hit)) {
      center_ += remaining;
      return;
    }
    Vec3 dir = remaining / length;
    float travel = std::max(0.0f, hit.distance - settings_.skinWidth);
    center_ += dir * travel;
    Vec3 left = dir * (length - travel);
    if (Walkable(hit.normal)) {
      // Ground or a slope gentle enough to walk: carry on along its surface.
      left -= hit.normal * Dot(left, hit.normal);
    } else {
      Vec3 wall = Normalized(Horizontal(hit.normal));
      if (hit.normal.y < -0.1f) flags |= kMoveAbove;
      if (wall == Vec3{}) {
        left -= hit.normal * Dot(left, hit.normal);
      } else {
        flags |= kMoveSides;
        left -= wall * Dot(left, wall);
        // Never climb a steep surface by sliding along it.
        if (left.y > 0 && hit.normal.y > 0) left.y = 0;
      }
    }
    remaining = left;
  }
}

uint8_t CapsuleMover::Move(Vec3 displacement) {
  if (!IsFinite(displacement)) return kMoveNone;
  bool wasGrounded = grounded_;
  Depenetrate();
  Vec3 start = center_;
  Vec3 across = Horizontal(displacement);
  uint8_t flags = kMoveNone;
  // Up by the step offset first, so a low ledge is met by the capsule's side, not its cap;
  // if that lands higher than a step, the move is made again without it.
  bool lift = wasGrounded && Length(across) > kTiny && settings_.stepOffset > 0;
  if (!lift || !Attempt(true, wasGrounded, across, displacement.y, flags)) {
    center_ = start;
    flags = kMoveNone;
    Attempt(false, wasGrounded, across, displacement.y, flags);
  }
  world_.SetTransform(collider_, center_, Quat{});
  return flags;
}

bool CapsuleMover::Attempt(bool lift, bool wasGrounded, Vec3 across, float dy, uint8_t& flags) {
  float startFeet = Feet().y;
  float lifted = 0;
  if (lift) {
    PhysicsHit hit;
    Vec3 up{0, settings_.stepOffset, 0};
    lifted = Sweep(center_, center_ + up, hit) ? std::max(0.0f, hit.distance - settings_.skinWidth)
                                                : settings_.stepOffset;
    center_.y += lifted;
  }
  if (dy > 0) {
    PhysicsHit hit;
    if (Sweep(center_, center_ + Vec3{0, dy, 0}, hit)) {
      center_.y += std::max(0.0f, hit.distance - settings_.skinWidth);
      flags |= kMoveAbove;
    } else {
      center_.y += dy;
    }
  }

  Slide(across, flags);

  // Down by the lift, the fall, and (when walking on the ground) the step offset again, so
  // the capsule follows the ground down steps and slopes instead of flying off them.
  float want = lifted + std::max(0.0f, -dy);
  float snap = (wasGrounded && dy <= 0) ? settings_.stepOffset : 0.0f;
  grounded_ = false;
  float reach = want + snap;
  if (reach <= kTiny) return true;
  PhysicsHit hit;
  if (!Sweep(center_, center_ - Vec3{0, reach, 0}, hit)) {
    center_.y -= want;
    return true;
  }
  float drop = std::max(0.0f, hit.distance - settings_.skinWidth);
  Vec3 ground = hit.normal;
  if (Walkable(ground) || EdgeSupport(hit, ground)) {
    // A lifted move may only end on ground one step higher at most (slopes climb by sliding).
    if (lift && hit.point.y > startFeet + settings_.stepOffset + settings_.skinWidth) return false;
    center_.y -= drop;
    grounded_ = true;
    groundNormal_ = ground;
    flags |= kMoveBelow;
    return true;
  }
  // Too steep to stand on: slide down it with whatever of the fall is left.
  float fall = std::min(drop, want);
  center_.y -= fall;
  float rest = want - fall;
  if (rest > kTiny) {
    Vec3 along = Vec3{0, -rest, 0} - hit.normal * Dot(Vec3{0, -rest, 0}, hit.normal);
    Slide(along, flags);
  }
  flags |= kMoveSides;
  return true;
}

uint8_t CapsuleMover::Step(Vec3 walkVelocity, float dt, bool useGravity) {
  if (!(dt > 0)) return kMoveNone;
  Vec3 start = center_;
  if (useGravity) {
    if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
    verticalSpeed_ += world_.Gravity().y * dt;
    verticalSpeed_ = std::max(verticalSpeed_, -settings_.maxFallSpeed);
  }
  Vec3 displacement = Horizontal(walkVelocity) * dt + Vec3{0, verticalSpeed_ * dt, 0};
  uint8_t flags = Move(displacement);
  if ((flags & kMoveBelow) && verticalSpeed_ < 0) verticalSpeed_ = 0;
  if ((flags & kMoveAbove) && verticalSpeed_ > 0) verticalSpeed_ = 0;
  velocity_ = (center_ - start) / dt;
  return flags;
}

void CapsuleMover::Teleport(Vec3 feet) {
  if (!IsFinite(feet)) return;
  center_ = feet + Vec3{0, height_ * 0.5f, 0};
  verticalSpeed_ = 0;
  velocity_ = {};
  grounded_ = false;
  world_.Teleport(collider_, center_, Quat{});
}

bool CapsuleMover::SetHeight(float height) {
  if (!std::isfinite(height)) return false;
  height = std::max(height, 2 * settings_.radius);
  if (std::fabs(height - height_) < kTiny) return true;
  Vec3 feet = Feet();
  if (height > height_) {
    // Room to grow: the current capsule swept up by the difference must meet nothing.
    PhysicsHit hit;
    float grow = height - height_;
    QueryFilter f = Filter();
    f.ignoreBackfacing = false;
    if (world_.ShapeCast(Shape(height_), Quat{}, center_, center_ + Vec3{0, grow + settings_.skinWidth, 0}, hit, f))
      return false;
  }
  height_ = height;
  center_ = feet + Vec3{0, height_ * 0.5f, 0};
  world_.SetShape(collider_, Shape(height_));
  world_.Teleport(collider_, center_, Quat{});
  return true;
}

}  // namespace outpost
