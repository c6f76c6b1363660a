#include "game/enemies/AIHealth.h"

#include "platform/ai/SoldierHealth.h"
#include "platform/ai/TeamMember.h"

namespace outpost {

void AIHealth::OnStart() {
  health_.Reset(GetComponentInParent<SoldierHealth>());
  targeting_.Reset(GetComponentInParent<TeamMember>());
  if (health_) health = health_->health;
}

SoldierHealth* AIHealth::HealthComponent() const { return health_.get(); }
TeamMember* AIHealth::Targeting() const { return targeting_.get(); }

// Found again only when lost: the health component does not move between a soldier's parts,
// and a dead soldier's parts stay in the level (a team match piles up hundreds).
void AIHealth::OnUpdate() {
  if (!health_) health_.Reset(GetComponentInParent<SoldierHealth>());
}

void AIHealth::Reflect(ClassBuilder<AIHealth>& c) { c.State("health", &AIHealth::health); }

}  // namespace outpost
