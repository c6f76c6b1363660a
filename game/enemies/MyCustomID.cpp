/*
 * Each frame mirrors the soldier's health into the overlay and picks what shows from it: the bar
 * always follows, while smoke and the death sound depend on health being above zero. OnStart must
 * run first, since it draws the sound and sets the first full-bar value.
 */
#include "game/enemies/MyCustomID.h"

#include <algorithm>
#include <string>

#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr int kDeathSounds = 5;  // soundID is drawn in [0, 5)
}

SoldierHealth* MyCustomID::Health() const {
  // Searched again on each call until one is found; a parent's health wins over a child's.
  if (!health_) {
    SoldierHealth* h = GetComponentInParent<SoldierHealth>();
    if (!h) h = GetComponentInChildren<SoldierHealth>(true);
    health_.Reset(h);
  }
  return health_.get();
}

void MyCustomID::OnStart() {
  soundID = GetEngine().GetRandom().Range(0, kDeathSounds);
  if (SoldierHealth* h = Health()) health = h->health;
  fullHealth_ = health;
}

void MyCustomID::OnUpdate() {
  if (SoldierHealth* h = Health()) health = h->health;
  // Health raised from 20 to 50 after the start makes 50 the full bar, so the fill never passes 1;
  // at 10 it is then 0.2.
  fullHealth_ = std::max(fullHealth_, health);
  if (healthSlider) healthSlider->SetFillAmount(fullHealth_ > 0 ? health / fullHealth_ : 0.0f);
  if (health > 0) {
    if (smokePrefab) smokePrefab->SetActive(false);
    return;
  }
  if (smokePrefab) smokePrefab->SetActive(true);
  if (soundID < static_cast<int>(sounds.size())) {
    // This runs every frame while the soldier is dead; the check switches the sound on only once.
    if (Entity* s = sounds[static_cast<size_t>(soundID)].get(); s && !s->ActiveSelf()) s->SetActive(true);
  } else {
    GetEngine().LogOnce("MyCustomID.sounds/" + GetEntity()->Name() + "/" + std::to_string(sounds.size()),
                         "MyCustomID.sounds: " + GetEntity()->Path() + " has " + std::to_string(sounds.size()) +
                             " death sounds, no entry " + std::to_string(soundID) + "; no death sound");
  }
}

void MyCustomID::Reflect(ClassBuilder<MyCustomID>& c) {
  c.Field("myTeamID", &MyCustomID::myTeamID);
  c.State("health", &MyCustomID::health);
  c.Field("healthSlider", &MyCustomID::healthSlider);
  c.Field("name", &MyCustomID::name);
  c.Field("smokePrefab", &MyCustomID::smokePrefab);
  c.Field("sounds", &MyCustomID::sounds);
  c.Field("isBoss", &MyCustomID::isBoss);
  c.State("soundID", &MyCustomID::soundID);
}

}  // namespace outpost
