#include "game/level/PlayerHudWatcher.h"

#include <cmath>

#include "game/core/UserStatsHolder.h"
#include "game/level/PlayerManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr float kFailedDelay = 2.0f;  // game time from death to the frozen failed screen
constexpr int kTeamBattle = 1;
constexpr int kFreeMode = 4;
}  // namespace

void PlayerHudWatcher::OnUpdate() {
  auto* handler = GetComponent<PlayerDamageHandler>();
  if (!handler) {
    GetEngine().LogOnce("PlayerHudWatcher/" + GetEntity()->Path(),
                         "PlayerHudWatcher on " + GetEntity()->Path() + ": no PlayerDamageHandler; health not shown");
    return;
  }
  const float h = handler->CurrentHealth;
  shownHealth = std::isfinite(h) && h > 0 ? static_cast<int>(h) : 0;
  if (healthText) healthText->SetText(std::to_string(shownHealth));
  if (shownHealth > 0) {
    // A refill that brought the player back before the frozen failed screen was due.
    if (deathSeen_) CancelInvoke("ShowFailedAndStopTime");
    deathSeen_ = false;
    return;
  }
  // One reaction per death: a call scheduled every frame of a frozen game would pile up and
  // freeze time again each time a button resumes it.
  if (deathSeen_) return;
  deathSeen_ = true;
  const int mode = UserStatsHolder::ModeOf(GetEngine());
  if (mode == kTeamBattle) {
    LogLine("PlayerHudWatcher: player health 0 in team battle; the respawn takes over");
    return;
  }
  Invoke("ShowFailedAndStopTime", kFailedDelay);
}

void PlayerHudWatcher::ShowFailedAndStopTime() {
  Entity* screen = PlayerManager::Instance.IsLive(GetEngine()) ? PlayerManager::Instance.Get(GetEngine())->missionFailedScreen.get() : nullptr;
  if (!screen) {
    GetEngine().LogOnce("PlayerHudWatcher/missionFailedScreen",
                         "PlayerHudWatcher: no PlayerManager.missionFailedScreen; time not stopped");
    return;
  }
  // Free mode ends on its own result panel (PlayerManager): the failed screen would open
  // under it and show through; time stops all the same.
  if (UserStatsHolder::ModeOf(GetEngine()) != kFreeMode) screen->SetActive(true);
  GetEngine().GetTime().timeScale = 0;
}

void PlayerHudWatcher::Reflect(ClassBuilder<PlayerHudWatcher>& c) {
  c.Field("healthText", &PlayerHudWatcher::healthText);
  c.State("shownHealth", &PlayerHudWatcher::shownHealth);
  c.Op("ShowFailedAndStopTime", &PlayerHudWatcher::ShowFailedAndStopTime);
}

}  // namespace outpost
