#pragma once
// What the objective devices share: whether the mode plays campaign objectives at all (the
// level-list modes: campaign 0 and melee 2), the level's sound handler, and showing an
// optional object.
#include "platform/core/Ref.h"

namespace outpost {

class Component;
class Engine;
class Entity;
class GamePlaySoundHandler;

// True in campaign and melee levels; free mode and the team matches show no objective.
bool CampaignObjectivesPlayed(const Engine& engine);
// Hides the device's object when the mode shows no objective (one log line per device class);
// returns whether it did.
bool HideOutsideCampaign(Component& device, const char* who);
// The sound handler on the object tagged "GP_SoundManager", or nullptr after one log line
// naming `who`.
GamePlaySoundHandler* LevelSounds(Engine& engine, const char* who);
void ShowObject(const Ref<Entity>& e, bool on);

}  // namespace outpost
