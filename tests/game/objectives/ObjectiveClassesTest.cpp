// The registry names scene data binds to: a rename (or a "fixed" misspelling) breaks every
// level that names the class, field or operation, so the names are pinned here.
#include <gtest/gtest.h>

#include <vector>

#include "game/GameClasses.h"
#include "platform/core/Registry.h"

namespace outpost::test {

// Fills the class registry, then looks up a table of class names in it, and for each class found,
// the fields and operations listed beside it. The check runs one way: a listed name the registry
// lacks fails the test, while a registered name absent from the table goes unnoticed, so a new
// field or operation is pinned only once it is added here. Presence alone is tested, not a field's
// type or an operation's argument.
TEST(ObjectiveClasses, ScenesFindEveryClassFieldAndOperationByItsName) {
  // Comes before the lookups so that they don't depend on another test having registered the
  // classes.
  RegisterGameClasses();
  struct Case {
    const char* cls;
    // Either list may be empty: CutSceneManager has no entries in both, so just its class name is
    // checked.
    std::vector<const char*> fields;
    std::vector<const char*> ops;
  } cases[] = {
      {"BombAdjuster",
       {"level_UI", "isButtonPress", "isTap", "bombPlacingBar", "bomb", "bombTriggerObject", "enemiesOnBombPlant",
        "isMultiBomb", "levelHandler", "bombIconHolder", "btext"},
       {"OnButtonDown", "OnButtonUp"}},
      {"BombIconHolderScript", {"bombIcons", "bombPlantationInLevel", "mainMenuData", "SelectedLevel"}, {}},
      {"BombTriggerScript",
       {"bombTriggerUI", "bombExplosionParticle", "bombExplosionParticle2", "playerManager", "missionCompleteScreen",
        "levelPlacementManager"},
       {"OnBombTrigger", "EarthQuakeStop", "ShowMissionCompleteScreen"}},
      {"DoorOpeningScript",
       {"progressBar", "Level6_UI", "door", "levelManager", "levelCompleteScreen", "progressionDone", "isPlayerExit",
        "allEnemyDie"},
       {}},
      {"DestinationDistanceCalculator",
       {"startPoint", "endPoint", "dis", "source", "enterSoundEffect", "doorOpenSound", "doorClip", "doorOpenBG"},
       {"PlayenterSoundEffect", "DoorOpenSound", "doorOpenClip", "doorBG"}},
      {"KeyCollectionScript", {"keysCounterTag", "keyImage", "pickKeySprite"}, {}},
      {"NavigationManager",
       {"arrow", "playerTransform", "targets", "passTargerts", "disText", "destinationPoint", "distPoint"},
       {}},
      {"TargetPassDetector", {"isNext"}, {}},
      {"LootScript", {"switchingWeaponsScript"}, {}},
      {"MissionObjectModelController", {}, {"TauntTriiger"}},
      {"CutSceneManagerSM",
       {"LPM", "timeline1", "timeline2", "timeline3", "objects", "fadeOut", "fadeout2", "bossText", "bossTextDetail",
        "bg", "heliCutScene", "cutScene", "player", "bosses", "duration", "soldierDuration", "id", "spawnPicker",
        "cutScenePicker", "audios", "bossAudio", "soldierAuido", "haha", "reward1", "reward2", "levelID", "skip",
        "cutSceneSkip", "Objects", "alert", "bossComingText", "siren", "skipped"},
       {"Skip", "ImageDeatcivate", "NewRewards", "DeActivateGrenade", "DeActivateKit", "BossText"}},
      {"SequenceActivator", {"_sequence"}, {}},
      {"CutSceneManager", {}, {}},
      {"BossAIScript",
       {"Player", "AttackDistance", "FollowDistance", "AttackProbability", "HitAccuracy", "DamagePoints", "GunSound",
        "dist", "health", "DeathSound"},
       {"ShootEvent", "Damage"}},
      {"BossKick", {"explosion", "barrel", "duration"}, {}},
  };
  for (const Case& c : cases) {
    // The field and operation messages below print the member name alone; this trace adds the
    // class it belongs to.
    SCOPED_TRACE(c.cls);
    const ClassInfo* info = Registry::Get().Find(c.cls);
    // Fatal because info is dereferenced next; a missing class ends the test, leaving later rows
    // unchecked.
    ASSERT_NE(info, nullptr);
    // Non-fatal, so one run reports every missing name: BombAdjuster's 11 fields and 2 operations
    // make 13 separate checks.
    for (const char* f : c.fields) EXPECT_NE(info->FindField(f), nullptr) << f;
    for (const char* o : c.ops) EXPECT_NE(info->FindOp(o), nullptr) << o;
  }
}

}  // namespace outpost::test
