/*
 * Runs the player's death and return as one timed sequence, beside an endless one that records
 * where the player stands. PlayerDeathFunciton starts the death sequence unless one is running; it
 * puts the marker at the last recorded position, hides the player, shows the death camera and ends
 * in Respawn. The `dying_` flag guards the whole path: it goes up when the sequence starts and
 * down when it ends or the component is disabled.
 */
#include "game/level/PlayerDeath.h"

#include "game/core/TeamCounters.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/ui/Image.h"

namespace outpost {

namespace {
constexpr double kSampleSeconds = 1.0;  // game time between two position samples
constexpr double kMarkerSeconds = 2.0;  // game time the marker shows before the death camera
constexpr double kCameraSeconds = 2.0;  // game time of the death camera
constexpr float kFullHealth = 100;
}  // namespace

void PlayerDeath::OnCreate() {
  instance.Set(this);
  if (player && GetEntity()->IsSelfOrUnder(player.get()))
    GetEngine().LogOnce("PlayerDeath.player/" + GetEntity()->Path(),
                         "PlayerDeath on " + GetEntity()->Path() +
                             " lies under its own player; hiding the player will stop the respawn");
}

void PlayerDeath::OnEnable() { StartSequence(SamplePosition()); }

Sequence PlayerDeath::SamplePosition() {
  for (;;) {
    // The death marker uses this sample, so it can stand up to about a second of movement away
    // from the real place of death.
    if (player) newCurrentPosition = player->Position();
    co_await Wait(kSampleSeconds);  // game time
  }
}

void PlayerDeath::PlayerDeathFunciton() {
  if (dying_) return;
  StartSequence(DeathSequence());
}

Sequence PlayerDeath::DeathSequence() {
  dying_ = true;
  Engine& engine = GetEngine();
  Entity* marker = nullptr;
  if (cube)
    marker = engine.Objects().Spawn(*cube, newCurrentPosition, Quat::Identity());
  else
    GetEngine().LogOnce("PlayerDeath.cube", "PlayerDeath.cube: no marker template; none shown");
  // Kept as a Ref over the wait and tested again afterwards, since the marker may be gone by then.
  Ref<Entity> markerRef(marker);
  GetEngine().Get<TeamCounters>().enemyPoints += 1;
  // This also puts the components on the player to sleep, PlayerManager's health watch among them,
  // until Respawn.
  if (player) player->SetActive(false);
  co_await Wait(kMarkerSeconds);  // game time

  if (markerRef) engine.Objects().Destroy(markerRef.get());
  if (pCamera) pCamera->SetActive(true);
  if (crosshair) crosshair->SetActive(false);
  co_await Wait(kCameraSeconds);  // game time

  if (pCamera) pCamera->SetActive(false);
  Respawn();
  dying_ = false;
}

void PlayerDeath::Respawn() {
  Entity* p = player.get();
  if (!p) {
    GetEngine().LogOnce("PlayerDeath.player", "PlayerDeath.player: none set; nobody respawns");
    return;
  }
  // Health must be back before the player is activated: PlayerManager would otherwise read 0 on
  // its next update and report another death.
  if (auto* health = p->GetComponent<PlayerDamageHandler>())
    health->SetHealth(kFullHealth);
  else
    GetEngine().LogOnce("PlayerDeath.player/damageHandler",
                         "PlayerDeath.player: no PlayerDamageHandler on " + p->Path() + "; health not refilled");
  // PlayerManager does not write to a bar whose fill is 0, so it has to be raised here.
  if (healthBar) healthBar->SetFillAmount(1);
  if (crosshair) crosshair->SetActive(true);
  const int n = static_cast<int>(playerPosition.size());
  // The upper bound has to be exclusive: three points give index 0, 1 or 2. An empty list or entry
  // leaves `point` null.
  Entity* point = n > 0 ? playerPosition[static_cast<size_t>(GetEngine().GetRandom().Range(0, n))].get() : nullptr;
  if (point) {
    p->SetPosition(point->Position());
    p->SetRotation(point->Rotation());
    p->MarkTeleported();
    // The controller turns the player from its own yaw every frame: give it the point's heading.
    if (auto* fps = p->GetComponent<FpsPlayer>()) fps->SetLook(point->Rotation().EulerAngles().y, 0);
  } else {
    GetEngine().LogOnce("PlayerDeath.playerPosition/" + std::to_string(n),
                         "PlayerDeath.playerPosition: " + std::to_string(n) +
                             " entries (or a missing point); the player comes back where it fell");
  }
  // Last, so the player wakes with health, place and heading already set.
  p->SetActive(true);
}

void PlayerDeath::Reflect(ClassBuilder<PlayerDeath>& c) {
  c.Field("player", &PlayerDeath::player);
  c.Field("pCamera", &PlayerDeath::pCamera);
  c.Field("healthBar", &PlayerDeath::healthBar);
  c.Field("crosshair", &PlayerDeath::crosshair);
  c.Field("playerPosition", &PlayerDeath::playerPosition);
  c.Field("cube", &PlayerDeath::cube);
  c.State("newCurrentPosition", &PlayerDeath::newCurrentPosition);
  c.Op("PlayerDeathFunciton", &PlayerDeath::PlayerDeathFunciton);
}

}  // namespace outpost
