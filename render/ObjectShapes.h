#pragma once
// Objects the game places that are neither level geometry nor figures: barrels, the debris of
// a burst barrel, a gun a dead soldier dropped, thrown grenades, the death marker, and any
// other object with a solid collider, so nothing blocks the player unseen. Every enabled,
// solid (non-trigger) collider is drawn as its shape (box; capsule as a cylinder with round
// caps, a barrel as a flat-topped drum; sphere; a mesh as its bounds) at the object's place
// this frame, in a colour chosen by a word of the object's tag or name, or of a parent's (the
// rule table in ObjectShapes.cpp). Not drawn: objects drawn as figures and everything under
// them (a soldier's hit boxes, its held gun, its ragdoll limbs), hit boxes anywhere, triggers,
// disabled colliders, character movers, the objects holding the camera and everything under
// the character the camera rides on (the player's own body), and UI. Grenades and markers
// without a collider get a small body of their own.
#include <vector>

#include "platform/core/Math.h"

namespace outpost {
class Entity;
}

namespace outpost::render {

// Unit meshes, centred on the origin: a cube, a cylinder along y (diameter 1, height 1) and a
// sphere of diameter 1.
enum class SolidMesh { Cube, Cylinder, Sphere };

enum class ObjectLook { Plain, Barrel, Debris, Gun, Grenade, Crate, Marker };

struct SolidPart {
  SolidMesh mesh = SolidMesh::Cube;
  Vec3 position{};  // world, m
  Quat rotation{};
  Vec3 size{1, 1, 1};  // the unit mesh scaled by this along its own axes, m
  Color color{};
  ObjectLook look = ObjectLook::Plain;  // of the object the part belongs to
  const Entity* object = nullptr;       // that object (a dropped gun is drawn as its weapon's model)
};

// The look of an object: the first rule word found in its tag or name, then in its parents'.
ObjectLook LookOf(const Entity& e);
Color ColorOf(ObjectLook look);

// The parts of `root` and of everything under it (active objects only); `viewer` is the
// object the scene is seen from (its holders and its character's body are not drawn), or
// nullptr. Returns the number
// of objects that got parts.
size_t CollectSolids(const Entity& root, const Entity* viewer, std::vector<SolidPart>& out);

}  // namespace outpost::render
