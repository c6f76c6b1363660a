/*
 * Gives the objective devices one common mode check and small helpers that tolerate missing scene
 * data. HideOutsideCampaign asks CampaignObjectivesPlayed and deactivates the device's object when
 * the answer is no, so a device can call it first and return on true.
 */
#include "game/objectives/CampaignObjectives.h"

#include <string>

#include "game/audio/GamePlaySoundHandler.h"
#include "game/core/UserStatsHolder.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

bool CampaignObjectivesPlayed(const Engine& engine) {
  return UserStatsHolder::IsLevelListMode(UserStatsHolder::ModeOf(engine));
}

bool HideOutsideCampaign(Component& device, const char* who) {
  Engine& engine = device.GetEngine();
  if (CampaignObjectivesPlayed(engine)) return false;
  // The key holds only the class name, so the path logged is that of the first object hidden.
  engine.LogOnce(std::string(who) + ".mode", std::string(who) + ": mode " +
                                                 std::to_string(UserStatsHolder::ModeOf(engine)) +
                                                 " plays no campaign objective; " + device.GetEntity()->Path() +
                                                 " is hidden");
  device.GetEntity()->SetActive(false);
  return true;
}

GamePlaySoundHandler* LevelSounds(Engine& engine, const char* who) {
  // A tagged object without the component falls through to the same log line and nullptr.
  if (Entity* e = engine.Objects().FindWithTag("GP_SoundManager"))
    if (auto* h = e->GetComponent<GamePlaySoundHandler>()) return h;
  engine.LogOnce(std::string(who) + ".GP_SoundManager",
                 std::string(who) + ": no GamePlaySoundHandler on an object tagged \"GP_SoundManager\"; no sound");
  return nullptr;
}

void ShowObject(const Ref<Entity>& e, bool on) {
  if (Entity* o = e.get()) o->SetActive(on);
}

}  // namespace outpost
