/*
 * Shows a soldier's health as a share of what it was at the start. OnStart takes that reference
 * value, so damage dealt before it runs makes the lowered health count as a full bar. OnUpdate
 * does its work only while the canvas is visible.
 */
#include "game/level/HeathBarControler.h"

#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace outpost {

SoldierHealth* HeathBarControler::Health() const {
  // Looked up on each call rather than kept, parents before children.
  if (auto* h = GetComponentInParent<SoldierHealth>()) return h;
  return GetComponentInChildren<SoldierHealth>(true);
}

void HeathBarControler::OnStart() {
  if (SoldierHealth* h = Health()) maxHealth = h->health;
}

void HeathBarControler::OnUpdate() {
  if (!healthCanvas || !healthCanvas->ActiveInHierarchy()) return;
  SoldierHealth* h = Health();
  // Written as a negation so that NaN is refused along with 0 and below, before the division.
  if (!h || !(maxHealth > 0)) {
    GetEngine().LogOnce("HeathBarControler.maxHealth/" + GetEntity()->Path(),
                         "HeathBarControler on " + GetEntity()->Path() + ": " +
                             (h ? "maxHealth " + std::to_string(maxHealth) + " is not above 0"
                                : std::string("no SoldierHealth on the soldier")) +
                             "; bar not driven");
    return;
  }
  if (healthBar) {
    // 30 left of 120 gives 0.25.
    healthBar->SetFillAmount(h->health / maxHealth);
    // With no object tagged "Player" the bar keeps its last facing.
    if (Entity* player = GetEngine().Objects().FindWithTag("Player")) healthBar->GetEntity()->LookAt(player->Position());
  }
}

void HeathBarControler::Reflect(ClassBuilder<HeathBarControler>& c) {
  c.Field("healthCanvas", &HeathBarControler::healthCanvas);
  c.Field("healthBar", &HeathBarControler::healthBar);
  c.State("maxHealth", &HeathBarControler::maxHealth);
}

}  // namespace outpost
