/*
 * Enters the objective components in the registry under their class names, in one pass grouped by
 * theme. Registration is all that happens here: no component is created and no engine is needed. A
 * new objective class needs its include above and a line in the function below.
 */
#include "game/objectives/ObjectiveClasses.h"

#include "game/objectives/BombAdjuster.h"
#include "game/objectives/BombIconHolderScript.h"
#include "game/objectives/BombTriggerScript.h"
#include "game/objectives/CutSceneManager.h"
#include "game/objectives/CutSceneManagerSM.h"
#include "game/objectives/DestinationDistanceCalculator.h"
#include "game/objectives/DoorOpeningScript.h"
#include "game/objectives/KeyCollectionScript.h"
#include "game/objectives/LootScript.h"
#include "game/objectives/MissionObjectModelController.h"
#include "game/objectives/NavigationManager.h"
#include "game/objectives/SequenceActivator.h"
#include "game/objectives/TargetPassDetector.h"
#include "platform/core/Registry.h"

namespace outpost {

void RegisterObjectiveClasses() {
  // The registry is read-only once engines use it, so this has to run before then. Unlike
  // RegisterPlatformClasses, nothing here stops a second run; the caller keeps it to one.
  auto& r = Registry::Get();

  // Bombs: the site, the HUD icons, the detonation zone
  r.Add<BombAdjuster>("BombAdjuster");
  r.Add<BombIconHolderScript>("BombIconHolderScript");
  r.Add<BombTriggerScript>("BombTriggerScript");
  // Doors, keys, waypoints, crates, mission characters
  r.Add<DoorOpeningScript>("DoorOpeningScript");
  r.Add<DestinationDistanceCalculator>("DestinationDistanceCalculator");
  r.Add<KeyCollectionScript>("KeyCollectionScript");
  r.Add<NavigationManager>("NavigationManager");
  r.Add<TargetPassDetector>("TargetPassDetector");
  r.Add<LootScript>("LootScript");
  r.Add<MissionObjectModelController>("MissionObjectModelController");
  // The cutscene director of campaign and melee levels
  r.Add<CutSceneManagerSM>("CutSceneManagerSM");
  r.Add<SequenceActivator>("SequenceActivator");
  r.Add<CutSceneManager>("CutSceneManager");
}

}  // namespace outpost
