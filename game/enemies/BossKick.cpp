/*
 * Each trigger entry starts its own timed sequence, which hides the barrel and then spawns the
 * blast.
 */
#include "game/enemies/BossKick.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fps/Explosion.h"
#include "platform/physics/Collider.h"

namespace outpost {

void BossKick::OnTriggerEnter(Collider& other) {
  LogLine(other.GetEntity() ? other.GetEntity()->Name() : std::string());
  StartSequence(Kick());
}

Sequence BossKick::Kick() {
  co_await Wait(duration);  // game time
  // Looked up after the wait, so what counts is the barrel's state when the time is up, not at the
  // entry.
  Entity* b = barrel.get();
  if (!b) {
    GetEngine().LogOnce("BossKick.barrel/" + GetEntity()->Path(),
                        "BossKick.barrel: none on " + GetEntity()->Path() + "; no explosion");
    co_return;
  }
  // Deactivated, not destroyed: its position is still needed for the spawn below and by sequences
  // from later entries.
  b->SetActive(false);
  Entity* fx = explosion.get();
  if (!fx) {
    GetEngine().LogOnce("BossKick.explosion/" + GetEntity()->Path(),
                        "BossKick.explosion: no template on " + GetEntity()->Path() + "; the barrel just goes");
    co_return;
  }
  // A template without an Explosion still appears, but nothing here sets it off.
  if (Entity* made = GetEngine().Objects().Spawn(*fx, b->Position(), Quat{}))
    if (auto* blast = made->GetComponent<Explosion>()) blast->Explode();
}

void BossKick::Reflect(ClassBuilder<BossKick>& c) {
  c.Field("explosion", &BossKick::explosion);
  c.Field("barrel", &BossKick::barrel);
  c.Field("duration", &BossKick::duration);
}

}  // namespace outpost
