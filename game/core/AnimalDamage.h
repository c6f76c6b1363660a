#pragma once
// What the player's bullets do to an animal: the animal's damage component
// (`AnimalCharacterDamage`) implements this, and the hit rules call it on the object hit.
namespace outpost {

class AnimalDamage {
 public:
  virtual ~AnimalDamage() = default;
  virtual void ApplyDamage() = 0;
};

}  // namespace outpost
