/*
 * Fills the shared Registry with the behaviour classes, pairing each C++ type with a text name.
 * The names are plain string literals, so renaming a class in C++ leaves its registered name as it
 * was until the literal is edited too. A new behaviour needs both its header included above and an
 * Add line in the function below.
 */
#include "game/behaviours/BehaviourClasses.h"

#include "game/behaviours/AutoDisabler.h"
#include "game/behaviours/cfxBloodParticleDestroyer.h"
#include "game/behaviours/Deactivate.h"
#include "game/behaviours/DeactivatThis.h"
#include "game/behaviours/destroy.h"
#include "game/behaviours/DestroyedCarEffectScript.h"
#include "game/behaviours/DestroyThis.h"
#include "game/behaviours/EnemyBulletAIDestroyer.h"
#include "game/behaviours/EnvetHandler.h"
#include "game/behaviours/FaceCamera_Late.h"
#include "game/behaviours/materialChanger.h"
#include "game/behaviours/ObjectDisabler.h"
#include "game/behaviours/RenderParticleCamera.h"
#include "game/behaviours/Rotater.h"
#include "game/behaviours/rotateWithTouch.h"
#include "game/behaviours/Rotator.h"
#include "game/behaviours/SelfDestruct.h"
#include "game/behaviours/SpinLogic.h"
#include "game/behaviours/TimeManager.h"
#include "platform/core/Registry.h"

namespace outpost {

void RegisterBehaviourClasses() {
  auto& r = Registry::Get();
  r.Add<AutoDisabler>("AutoDisabler");
  r.Add<cfxBloodParticleDestroyer>("cfxBloodParticleDestroyer");
  r.Add<Deactivate>("Deactivate");
  r.Add<DeactivatThis>("DeactivatThis");
  // Several names differ by only a few letters but stand for separate classes: `destroy` and
  // `DestroyThis`, `Deactivate` and `DeactivatThis`, `Rotater` and `Rotator`. Keep type and string
  // in step when editing.
  r.Add<destroy>("destroy");
  r.Add<DestroyedCarEffectScript>("DestroyedCarEffectScript");
  r.Add<DestroyThis>("DestroyThis");
  r.Add<EnemyBulletAIDestroyer>("EnemyBulletAIDestroyer");
  r.Add<EnvetHandler>("EnvetHandler");
  r.Add<FaceCamera_Late>("FaceCamera_Late");
  r.Add<materialChanger>("materialChanger");
  r.Add<ObjectDisabler>("ObjectDisabler");
  r.Add<RenderParticleCamera>("RenderParticleCamera");
  r.Add<Rotater>("Rotater");
  r.Add<rotateWithTouch>("rotateWithTouch");
  r.Add<Rotator>("Rotator");
  r.Add<SelfDestruct>("SelfDestruct");
  r.Add<SpinLogic>("SpinLogic");
  r.Add<TimeManager>("TimeManager");
}

}  // namespace outpost
