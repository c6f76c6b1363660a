#include "render/ObjectShapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/ai/SoldierHitBox.h"
#include "platform/core/Entity.h"
#include "platform/fps/ThrownGrenade.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "render/Figures.h"

namespace outpost::render {

namespace {

std::string Lower(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct LookRule {
  const char* word;
  ObjectLook look;
};
// Words of tags and names (lower case), first match wins: grenades before guns ("grenade
// launcher" pieces are grenades), debris before barrels (a burst barrel's pieces).
const LookRule kLookRules[] = {
    {"grenade", ObjectLook::Grenade}, {"debris", ObjectLook::Debris},  {"barrel", ObjectLook::Barrel},
    {"rifle", ObjectLook::Gun},       {"pistol", ObjectLook::Gun},     {"shotgun", ObjectLook::Gun},
    {"sniper", ObjectLook::Gun},      {"gun", ObjectLook::Gun},        {"weapon", ObjectLook::Gun},
    {"crate", ObjectLook::Crate},     {"marker", ObjectLook::Marker},
};

bool MatchLook(const std::string& text, ObjectLook& look) {
  if (text.empty()) return false;
  std::string t = Lower(text);
  for (const LookRule& r : kLookRules)
    if (t.find(r.word) != std::string::npos) {
      look = r.look;
      return true;
    }
  return false;
}

// Bodies for objects without a collider, m.
constexpr float kGrenadeDiameter = 0.14f;  // big enough to see in flight on a phone
constexpr float kMarkerSize = 0.5f;        // a cube on the ground where the player fell

const Color kBand{0.95f, 0.78f, 0.10f, 1};   // the barrels' hazard band
const Color kLid{0.22f, 0.06f, 0.05f, 1};    // barrel ends
const Color kLever{0.12f, 0.12f, 0.10f, 1};  // a grenade's lever and fuse

struct Place {
  Vec3 position;
  Quat rotation;
};

// A cylinder along axis 0 (x), 1 (y) or 2 (z) of `rotation`.
Quat AlongAxis(Quat rotation, int axis) {
  if (axis == 0) return rotation * Quat::Euler(0, 0, 90);
  if (axis == 2) return rotation * Quat::Euler(90, 0, 0);
  return rotation;
}

void AddBarrel(const Place& at, int axis, float radius, float height, std::vector<SolidPart>& out) {
  // A flat-topped drum the size of the collider: red body, a yellow band a little above the
  // middle, dark ends.
  Quat q = AlongAxis(at.rotation, axis);
  Vec3 up = q * Vec3::Up();
  float d = 2 * radius;
  out.push_back({SolidMesh::Cylinder, at.position, q, {d, height, d}, ColorOf(ObjectLook::Barrel)});
  out.push_back({SolidMesh::Cylinder, at.position + up * (height * 0.12f), q, {d * 1.04f, height * 0.16f, d * 1.04f}, kBand});
  for (float end : {0.5f, -0.5f})
    out.push_back({SolidMesh::Cylinder, at.position + up * (height * end), q, {d * 1.02f, 0.03f, d * 1.02f}, kLid});
}

void AddCapsule(const Place& at, int axis, float radius, float height, Color color, std::vector<SolidPart>& out) {
  float d = 2 * radius;
  float shaft = std::max(0.0f, height - d);
  Quat q = AlongAxis(at.rotation, axis);
  Vec3 up = q * Vec3::Up();
  if (shaft > 1e-3f) out.push_back({SolidMesh::Cylinder, at.position, q, {d, shaft, d}, color});
  for (float end : {0.5f, -0.5f})
    out.push_back({SolidMesh::Sphere, at.position + up * (shaft * end), q, {d, d, d}, color});
}

void AddGrenade(const Place& at, float diameter, Color color, std::vector<SolidPart>& out) {
  out.push_back({SolidMesh::Sphere, at.position, at.rotation, {diameter, diameter * 1.15f, diameter}, color});
  Vec3 up = at.rotation * Vec3::Up();
  out.push_back({SolidMesh::Cube, at.position + up * (diameter * 0.6f), at.rotation,
                 {diameter * 0.3f, diameter * 0.3f, diameter * 0.45f}, kLever});
}

bool IsFiniteSize(Vec3 v) { return IsFinite(v) && v.x >= 0 && v.y >= 0 && v.z >= 0; }

// The parts of one collider; false when it draws nothing.
bool AddCollider(const Entity& e, const Collider& c, ObjectLook look, std::vector<SolidPart>& out) {
  const Vec3 scale = e.LossyScale();
  const Quat rotation = e.Rotation();
  const Color color = ColorOf(look);
  ShapeDesc shape;
  if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    // Its bounds: placed meshes are rocks and wrecks, a box reads well enough.
    if (mesh->vertices.empty()) return false;
    Vec3 lo = mesh->vertices.front(), hi = lo;
    for (Vec3 v : mesh->vertices) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    Vec3 size = hi - lo, mid = (lo + hi) * 0.5f;
    size = {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), std::fabs(size.z * scale.z)};
    Vec3 centre = e.Position() + rotation * Vec3{mid.x * scale.x, mid.y * scale.y, mid.z * scale.z};
    if (!IsFiniteSize(size) || !IsFinite(centre)) return false;
    out.push_back({SolidMesh::Cube, centre, rotation, size, color});
    return true;
  }
  shape = c.Shape(scale);
  Place at{e.Position() + rotation * shape.center, rotation};
  if (!IsFinite(at.position)) return false;
  switch (shape.kind) {
    case ShapeKind::Box: {
      Vec3 size = shape.halfExtents * 2.0f;
      if (!IsFiniteSize(size)) return false;
      if (look == ObjectLook::Grenade) {
        AddGrenade(at, std::max({size.x, size.y, size.z}), color, out);
        return true;
      }
      out.push_back({SolidMesh::Cube, at.position, at.rotation, size, color});
      if (look == ObjectLook::Barrel)  // a hazard band round a box-shaped barrel too
        out.push_back({SolidMesh::Cube, at.position + rotation * Vec3{0, size.y * 0.12f, 0}, at.rotation,
                       {size.x * 1.04f, size.y * 0.16f, size.z * 1.04f}, kBand});
      return true;
    }
    case ShapeKind::Sphere: {
      float d = 2 * shape.radius;
      if (!std::isfinite(d) || d <= 0) return false;
      if (look == ObjectLook::Grenade)
        AddGrenade(at, d, color, out);
      else
        out.push_back({SolidMesh::Sphere, at.position, at.rotation, {d, d, d}, color});
      return true;
    }
    case ShapeKind::Capsule: {
      if (!std::isfinite(shape.radius) || !std::isfinite(shape.height) || shape.radius <= 0) return false;
      int axis = std::clamp(shape.axis, 0, 2);
      if (look == ObjectLook::Barrel)
        AddBarrel(at, axis, shape.radius, std::max(shape.height, shape.radius), out);
      else
        AddCapsule(at, axis, shape.radius, shape.height, color, out);
      return true;
    }
    case ShapeKind::Hull:
    case ShapeKind::Mesh:
      return false;  // no collider class makes these outside MeshCollider
  }
  return false;
}

struct View {
  const Entity* viewer;  // the camera's object
  const Entity* body;    // the character the camera rides on, or nullptr
};

void Walk(const Entity& e, const View& view, std::vector<SolidPart>& out, size_t& objects) {
  if (!e.ActiveInHierarchy() || &e == view.body) return;
  if (e.GetComponent<Canvas>() || e.GetComponent<UiRect>()) return;  // widgets are the UI pass's
  // A figure stands for the whole object: its hit boxes, held gun and limbs are in it.
  if (FigureKindOf(e) != FigureKind::None) return;
  // The camera's holders are the player's own body, seen from inside.
  bool holdsViewer = view.viewer && view.viewer->IsSelfOrUnder(&e);
  if (!holdsViewer && !e.GetComponent<SoldierHitBox>()) {
    size_t before = out.size();
    ObjectLook look = ObjectLook::Plain;
    bool looked = false;
    bool solid = false;
    for (auto& comp : e.Components()) {
      auto* c = dynamic_cast<const Collider*>(comp.get());
      if (!c || !c->Enabled() || c->IsTrigger() || dynamic_cast<const CharacterMover*>(c)) continue;
      if (!looked) {
        look = LookOf(e);
        looked = true;
      }
      solid = AddCollider(e, *c, look, out) || solid;
    }
    if (!solid) {
      // Bodies without a collider that still should be seen.
      if (e.GetComponent<ThrownGrenade>()) {
        AddGrenade({e.Position(), e.Rotation()}, kGrenadeDiameter, ColorOf(ObjectLook::Grenade), out);
      } else if (e.Components().empty() && e.Children().empty()) {
        ObjectLook own = ObjectLook::Plain;
        if ((MatchLook(e.Tag(), own) || MatchLook(e.Name(), own)) && own == ObjectLook::Marker)
          out.push_back({SolidMesh::Cube, e.Position() + e.Rotation() * Vec3{0, kMarkerSize * 0.5f, 0}, e.Rotation(),
                         {kMarkerSize, kMarkerSize, kMarkerSize}, ColorOf(ObjectLook::Marker)});
      }
    }
    for (size_t i = before; i < out.size(); ++i) {
      out[i].look = looked ? look : LookOf(e);
      out[i].object = &e;
    }
    if (out.size() > before) ++objects;
  }
  for (auto& child : e.Children()) Walk(*child, view, out, objects);
}

}  // namespace

ObjectLook LookOf(const Entity& e) {
  ObjectLook look = ObjectLook::Plain;
  for (const Entity* p = &e; p; p = p->Parent())
    if (MatchLook(p->Tag(), look) || MatchLook(p->Name(), look)) return look;
  return ObjectLook::Plain;
}

Color ColorOf(ObjectLook look) {
  switch (look) {
    case ObjectLook::Barrel: return {0.78f, 0.10f, 0.08f, 1};
    case ObjectLook::Debris: return {0.36f, 0.16f, 0.10f, 1};
    case ObjectLook::Gun: return {0.20f, 0.20f, 0.22f, 1};
    case ObjectLook::Grenade: return {0.33f, 0.38f, 0.18f, 1};
    case ObjectLook::Crate: return {0.55f, 0.37f, 0.19f, 1};
    case ObjectLook::Marker: return {0.90f, 0.20f, 0.15f, 1};
    case ObjectLook::Plain: break;
  }
  return {0.58f, 0.58f, 0.56f, 1};
}

size_t CollectSolids(const Entity& root, const Entity* viewer, std::vector<SolidPart>& out) {
  // The player's whole body (what hangs under its character mover) is seen from inside.
  View view{viewer, nullptr};
  for (const Entity* p = viewer; p && !view.body; p = p->Parent())
    if (p->GetComponent<CharacterMover>()) view.body = p;
  size_t objects = 0;
  Walk(root, view, out, objects);
  return objects;
}

}  // namespace outpost::render
