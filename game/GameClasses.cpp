/*
 * Fills the process-wide registry with the platform's and the game's classes, pairing each type
 * added here with a string key. Callers enter through RegisterGameClasses, whose one-time static
 * runs RegisterAll. That goes through the platform set first, then the direct Add lines, with the
 * enemy, combat, objective and behaviour groups delegated to their own functions. The benchmarks
 * that run an Engine call it before constructing one, and any other user needs the same order.
 */
#include "game/GameClasses.h"

#include "game/armoury/BannerCustomSmall.h"
#include "game/armoury/BigBanner1.h"
#include "game/armoury/BigBanner2.h"
#include "game/armoury/InventoryHandler.h"
#include "game/armoury/InventoryManager.h"
#include "game/armoury/PlayerSelcetion.h"
#include "game/armoury/RewardedVideoOffer.h"
#include "game/armoury/RewardedVideoToRefileHealtScript.h"
#include "game/audio/ExplosionVoiceOver.h"
#include "game/audio/Subtitles.h"
#include "game/behaviours/BehaviourClasses.h"
#include "game/audio/GamePlaySoundHandler.h"
#include "game/audio/MMSoundHandler.h"
#include "game/core/GameplayStatistic.h"
#include "game/core/TouchLayoutEditor.h"
#include "game/core/UserStatsHolder.h"
#include "game/combat/CombatClasses.h"
#include "game/enemies/EnemyClasses.h"
#include "game/frontend/BonusReward.h"
#include "game/frontend/BtnCampaignAnimationController.h"
#include "game/frontend/CombatStats.h"
#include "game/frontend/ControlSettingsScreen.h"
#include "game/frontend/AccessibilitySettingsScreen.h"
#include "game/frontend/GraphicsSettingsScreen.h"
#include "game/frontend/ReplayList.h"
#include "game/frontend/ConsentScript.h"
#include "game/frontend/DailyRewardCalendar.h"
#include "game/frontend/EnviromentID.h"
#include "game/frontend/GameDataEnablerScript.h"
#include "game/frontend/LevelSelectionScript.h"
#include "game/frontend/MainMenuManager.h"
#include "game/frontend/MyNotificationScript.h"
#include "game/frontend/PlayerProfile.h"
#include "game/frontend/RewardPrefab.h"
#include "game/level/AmmoCounter.h"
#include "game/level/CanvasDisabler.h"
#include "game/level/DamageFeedback.h"
#include "game/level/HoldToFire.h"
#include "game/level/LevelClock.h"
#include "game/level/DeviceControls.h"
#include "game/level/EpisodeOneManagerScript.h"
#include "game/level/HealthBarUpdater.h"
#include "game/level/HeathBarControler.h"
#include "game/level/LevelHandler.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/LevelOneManager.h"
#include "game/level/LevelPlacementManager.h"
#include "game/level/MainCanvasController.h"
#include "game/level/MissionCompleteHandler.h"
#include "game/level/MissionFailedHandler.h"
#include "game/level/MouseLock.h"
#include "game/level/PlayerDeath.h"
#include "game/level/PlayerHudWatcher.h"
#include "game/level/PlayerManager.h"
#include "game/level/StartGame.h"
#include "game/level/TouchLayoutApplier.h"
#include "game/level/freeModeComplete.h"
#include "game/objectives/ObjectiveClasses.h"
#include "game/objectives/CutScenes.h"
#include "platform/PlatformClasses.h"
#include "platform/core/Registry.h"

namespace outpost {

namespace {

// Has no guard of its own: a second run would repeat every Add and every group call. Keep it
// reachable only through the static in RegisterGameClasses.
void RegisterAll() {
  // Brings the platform's classes along, so a caller of RegisterGameClasses makes no separate call
  // for them.
  RegisterPlatformClasses();
  // The reference matters: the Adds below must land in the shared registry, while a plain auto
  // would ask for a local copy that is lost on return.
  auto& r = Registry::Get();

  // Player data
  r.Add<GameplayStatistic>("GameplayStatistic");
  // The team match benchmark also adds this component from code and sets modeID, selectedEnvID and
  // selectedLevelID on it before it loads Env_1.
  r.Add<UserStatsHolder>("UserStatsHolder");
  // The touch layout screen (the settings' controls screen and the pause menu)
  r.Add<TouchLayoutEditor, Selectable>("TouchLayoutEditor");

  // Front end: main menu, level list, profile, consent and reminders; the menu's sounds
  r.Add<MMSoundHandler>("MMSoundHandler");
  // Including a class's header is not enough to register it. Without its Add line the program
  // still compiles, but the key is missing from the registry.
  r.Add<MainMenuManager>("MainMenuManager");
  r.Add<BtnCampaignAnimationController>("BtnCampaignAnimationController");
  r.Add<LevelSelectionScript>("LevelSelectionScript");
  r.Add<EnviromentID>("EnviromentID");
  r.Add<ControlSettingsScreen>("ControlSettingsScreen");
  r.Add<GraphicsSettingsScreen>("GraphicsSettingsScreen");
  r.Add<AccessibilitySettingsScreen>("AccessibilitySettingsScreen");
  r.Add<GameDataEnablerScript>("GameDataEnablerScript");
  r.Add<PlayerProfile>("PlayerProfile");
  r.Add<ReplayList>("ReplayList");
  r.Add<CombatStats>("CombatStats");
  r.Add<ConsentScript>("ConsentScript");
  r.Add<MyNotificationScript>("MyNotificationScript");

  // Armoury: shop, loadout, characters, rewarded videos, banners; daily rewards
  r.Add<InventoryHandler>("InventoryHandler");
  r.Add<InventoryManager>("InventoryManager");
  // The key repeats the type's spelling letter for letter, as the other direct Adds do. The
  // compiler checks the type but not the string, so renaming the class alone leaves the old key in
  // place.
  r.Add<PlayerSelcetion>("PlayerSelcetion");
  r.Add<RewardedVideoOffer>("RewardedVideoOffer");
  r.Add<RewardedVideoToRefileHealtScript>("RewardedVideoToRefileHealtScript");
  r.Add<BannerCustomSmall>("BannerCustomSmall");
  r.Add<BigBanner1>("BigBanner1");
  r.Add<BigBanner2>("BigBanner2");
  r.Add<BonusReward>("BonusReward");
  r.Add<RewardPrefab>("RewardPrefab");
  r.Add<DailyRewardCalendar>("DailyRewardCalendar");

  // Level session
  r.Add<StartGame>("StartGame");
  r.Add<LevelManagerScript>("LevelManagerScript");
  r.Add<EpisodeOneManagerScript>("EpisodeOneManagerScript");
  r.Add<CanvasDisabler>("CanvasDisabler");
  r.Add<MainCanvasController>("MainCanvasController");
  r.Add<MouseLock>("MouseLock");
  r.Add<DeviceControls>("DeviceControls");
  r.Add<TouchLayoutApplier>("TouchLayoutApplier");
  r.Add<AmmoCounter>("AmmoCounter");
  r.Add<LevelClock>("LevelClock");
  r.Add<DamageFeedback>("DamageFeedback");
  r.Add<HoldToFire>("HoldToFire");
  r.Add<LevelPlacementManager>("LevelPlacementManager");
  r.Add<LevelHandler>("LevelHandler");
  r.Add<LevelOneManager>("LevelOneManager");
  r.Add<MissionCompleteHandler>("MissionCompleteHandler");
  r.Add<MissionFailedHandler>("MissionFailedHandler");
  r.Add<freeModeComplete>("freeModeComplete");
  // Player death: health watcher, team-battle respawn, the display's failed-screen addition,
  // soldiers' and labels' health bars
  r.Add<PlayerManager>("PlayerManager");
  r.Add<PlayerDeath>("PlayerDeath");
  r.Add<PlayerHudWatcher>("PlayerHudWatcher");
  r.Add<HeathBarControler>("HeathBarControler");
  r.Add<HealthBarUpdater>("HealthBarUpdater");

  // Audio: the level's sound handler and the explosion shouts (the menu's is with the front end)
  r.Add<GamePlaySoundHandler>("GamePlaySoundHandler");
  r.Add<ExplosionVoiceOver>("ExplosionVoiceOver");
  r.Add<Subtitles>("Subtitles");

  // Enemies (game/enemies) and player combat (game/combat)
  RegisterEnemyClasses();
  // The group functions take no argument, so they don't use the local r and must reach the
  // registry themselves.
  RegisterCombatClasses();
  // Objectives and cutscenes (game/objectives)
  RegisterObjectiveClasses();

  // Cutscenes: the team match's intro
  r.Add<CutScenes>("CutScenes");
  // Small scene behaviours (game/behaviours)
  RegisterBehaviourClasses();
}

}  // namespace

// Cheap to call again: the fight benchmark calls it for 20, 50, 100 and 200 soldiers, and only the
// first call in the process registers anything. Threads arriving during that first call wait until
// it finishes. If registration throws, the static stays uninitialised and the next call starts
// again from the top, over whatever was already added. Nothing inside RegisterAll may call back
// here, since re-entering a static's initialisation is undefined.
void RegisterGameClasses() {
  // Once per process, before any engine reads the registry; it is read-only from then on.
  [[maybe_unused]] static const bool registered = [] {
    // Runs as part of the static's initialisation, which is what limits it to one successful pass.
    RegisterAll();
    // Gives the static a value to hold, as a void call could not initialise it. It is always true
    // and never read, so it reports nothing about the result.
    return true;
  }();
}

}  // namespace outpost
