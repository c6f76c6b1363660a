/*
 * Forwards a throw, called by its registered name, to the gameplay sound handler.
 */
#include "game/combat/GrenadeSoundHandler.h"

#include "game/audio/GamePlaySoundHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

// Looks the handler up on each throw, so no pointer to it is held between throws; a missing object
// and a missing component end in the same log entry.
void GrenadeSoundHandler::ThrowGrenadeEffect() {
  Entity* manager = GetEngine().Objects().FindWithTag("GP_SoundManager");
  GamePlaySoundHandler* sounds = manager ? manager->GetComponent<GamePlaySoundHandler>() : nullptr;
  if (!sounds) {
    GetEngine().LogOnce("GrenadeSoundHandler/GP_SoundManager",
                        "GrenadeSoundHandler: no GamePlaySoundHandler tagged \"GP_SoundManager\"; throw unheard");
    return;
  }
  sounds->TriggerThrowEffectGrenade();
}

void GrenadeSoundHandler::Reflect(ClassBuilder<GrenadeSoundHandler>& c) {
  c.Op("ThrowGrenadeEffect", &GrenadeSoundHandler::ThrowGrenadeEffect);
}

}  // namespace outpost
