/*
 * Hands moves, teleports and height changes to the PhysicsSystem, which owns the capsule behind
 * this component. Without that system, or while the component has no record in it, Move shifts the
 * object directly and CurrentHeight answers with the `height` field.
 */
#include "platform/physics/CharacterMover.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace outpost {

uint8_t CharacterMover::Move(Vec3 displacement) {
  PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>();
  // The flags are kept by the system, so they are read back only after a move it accepted.
  if (physics && physics->MoveCharacter(*this, displacement)) return physics->LastMoveFlags(*this);
  // Not in a physics world: moved straight.
  if (GetEntity() && IsFinite(displacement)) GetEntity()->SetPosition(GetEntity()->Position() + displacement);
  return kMoveNone;
}

void CharacterMover::Teleport(Vec3 position) {
  if (!GetEntity() || !IsFinite(position)) return;
  GetEntity()->SetPosition(position);
  GetEntity()->MarkTeleported();
  velocity = {};
  // Comes after SetPosition because TeleportCharacter takes its target from the object's position.
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>()) physics->TeleportCharacter(*this);
}

bool CharacterMover::SetHeight(float newHeight) {
  PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>();
  return physics ? physics->SetCharacterHeight(*this, newHeight) : false;
}

float CharacterMover::CurrentHeight() const {
  PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>();
  return physics ? physics->CharacterHeight(*this) : height;
}

ShapeDesc CharacterMover::Shape(Vec3) const { return ShapeDesc::Capsule(radius, height, 1, center); }

// Scale is left out, as in Shape, so scaling the object never counts as a change of shape.
ShapeKey CharacterMover::Key(Vec3) const { return {{radius, height, center.x, center.y, center.z}}; }

void CharacterMover::Reflect(ClassBuilder<CharacterMover>& c) {
  c.Field("height", &CharacterMover::height);
  c.Field("radius", &CharacterMover::radius);
  c.Field("stepOffset", &CharacterMover::stepOffset);
  c.Field("slopeLimit", &CharacterMover::slopeLimit);
  c.Field("skinWidth", &CharacterMover::skinWidth);
  c.Field("useGravity", &CharacterMover::useGravity);
  c.Field("maxFallSpeed", &CharacterMover::maxFallSpeed);
  c.State("isGrounded", &CharacterMover::isGrounded);
  c.State("velocity", &CharacterMover::velocity);
}

}  // namespace outpost
