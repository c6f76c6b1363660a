/*
 * Turns the first touch by a "Player" collider into a HUD change and then switches the key's own
 * object off.
 */
#include "game/objectives/KeyCollectionScript.h"

#include "game/objectives/CampaignObjectives.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost {

void KeyCollectionScript::OnCreate() { HideOutsideCampaign(*this, "KeyCollectionScript"); }

void KeyCollectionScript::OnTriggerEnter(Collider& other) {
  if (!other.GetEntity() || !other.GetEntity()->CompareTag("Player")) return;
  // The picture and the counter are tested separately: a level lacking one still updates the
  // other, and the key goes either way.
  if (keyImage) keyImage->SetSprite(pickKeySprite);
  if (keysCounterTag) keysCounterTag->SetText("1/1");  // a level holds one key
  GetEntity()->SetActive(false);
}

void KeyCollectionScript::Reflect(ClassBuilder<KeyCollectionScript>& c) {
  c.Field("keysCounterTag", &KeyCollectionScript::keysCounterTag);
  c.Field("keyImage", &KeyCollectionScript::keyImage);
  c.Field("pickKeySprite", &KeyCollectionScript::pickKeySprite);
}

}  // namespace outpost
