/*
 * Each hit looks up the controller again and ends in one AiHit call, or in a log line when there
 * is none.
 */
#include "game/enemies/AnimalCharacterDamage.h"

#include "game/enemies/MyAnimalController.h"
#include "platform/core/Engine.h"

namespace outpost {

void AnimalCharacterDamage::ApplyDamage() {
  // The configured controller comes first; the parents are searched only when that reference gives
  // nothing.
  MyAnimalController* ai = AIComponent ? AIComponent.get() : GetComponentInParent<MyAnimalController>();
  if (!ai) {
    GetEngine().LogOnce("AnimalCharacterDamage.AIComponent/" + GetEntity()->Path(),
                        "AnimalCharacterDamage.AIComponent: " + GetEntity()->Path() + " reaches no MyAnimalController");
    return;
  }
  ai->AiHit();
}

void AnimalCharacterDamage::Reflect(ClassBuilder<AnimalCharacterDamage>& c) {
  c.Field("AIComponent", &AnimalCharacterDamage::AIComponent);
  c.Op("ApplyDamage", &AnimalCharacterDamage::ApplyDamage);
}

}  // namespace outpost
