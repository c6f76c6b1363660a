/*
 * Prepares a level for the chosen mode and match type and sets the damage of its bullets. OnEnable
 * copies both values from UserStatsHolder; OnStart makes the preparations for the mode and
 * schedules ImageDeatcivate, which starts the StartUp sequence. StartUp switches the level's
 * objects on through GameStarter and, in team matches, puts a loading screen before that and a
 * countdown before the sides spawn. The two hooks from OnCreate work beside this path, on bullets
 * as they start and on explosions. Next raises the match type and loads the scene again.
 */
#include "game/level/StartGame.h"

#include "game/behaviours/TimeManager.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/LevelPlacementManager.h"
#include "game/core/TeamMatch.h"
#include "game/core/TeamCounters.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/fps/Bullet.h"
#include "platform/fps/Explosion.h"
#include "platform/fps/FpsHooks.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/services/AdsService.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

namespace {
constexpr float kFadeSeconds = 0.5f;          // game time from the scene start to the fade's end
constexpr float kTeamLoadingSeconds = 32.0f;  // the team match's loading screen
constexpr float kCountdownSeconds = 4.0f;     // the 3-2-1 countdown
constexpr float kAfterCountdownSeconds = 0.5f;
constexpr float kBigBlastRadius = 5;          // m: a grenade or a barrel, heard and slowed down for; not a dagger

void Show(const Ref<Entity>& e, bool on) {
  if (e) e->SetActive(on);
}

// A list may hold only empty entries, so its size alone does not show that a mode has content.
bool AnyObject(const std::vector<Ref<Entity>>& list) {
  for (const auto& e : list)
    if (e) return true;
  return false;
}

// Whether a scene that has not run yet holds a component of class T.
template <class T>
bool Holds(const Scene& scene) {
  // Passing true takes in inactive objects: level sets can be switched off until GameStarter runs,
  // and a player inside one would otherwise be missed.
  for (const auto& root : scene.Roots())
    if (root->GetComponentInChildren<T>(true)) return true;
  return false;
}

const char* ModeName(int mode) {
  switch (mode) {
    case 0: return "campaign levels";
    case 1: return "team battle";
    case 2: return "melee levels";
    case 3: return "team deathmatch";
    case 4: return "free mode";
    default: return "levels for this mode";
  }
}
}  // namespace

void StartGame::OnCreate() {
  instance.Set(this);
  // The bullets' first-draw rules belong to the level: the subscription ends with this
  // bootstrap, so a scene without one (the menu, a test range) keeps the framework's damage.
  GetEngine().Get<FpsHooks>().bulletStarted.Subscribe(this, [this](Bullet& b) { ApplyBulletDamage(b); });
  GetEngine().Get<FpsHooks>().exploded.Subscribe(this, [this](Explosion& e) { AfterExplosion(e); });
}

void StartGame::AfterExplosion(const Explosion& blast) {
  // A radius of exactly 5 still counts as big; 4.9 ends here, with neither sound nor slow motion.
  if (blast.radius < kBigBlastRadius) return;
  Engine& engine = GetEngine();
  if (LevelManagerScript* shell = LevelManagerScript::instance.Get(engine))
    shell->PlayExplosionSoundEffect();
  else
    engine.LogOnce("StartGame/explosion-sound", "StartGame: no live LevelManagerScript; explosions are silent");
  // Slow motion is optional, so a level without a TimeManager skips it with no log line.
  if (TimeManager* slow = TimeManager::instance.Get(engine)) slow->DoSlowmotion();
}

void StartGame::OnEnable() {
  if (!UserStatsHolder::Instance.IsLive(GetEngine())) {
    LogLine("StartGame: no live UserStatsHolder; the level starts as mode " + std::to_string(modeID));
    return;
  }
  // The start steps below work from these copies. Next writes the raised match type back to the
  // holder, which is how the reloaded level picks it up here.
  modeID = UserStatsHolder::Instance.Get(GetEngine())->modeID;
  TdmId = UserStatsHolder::Instance.Get(GetEngine())->tdmID;
}

void StartGame::OnStart() {
  const bool team = UserStatsHolder::IsTeamMatch(modeID);
  if (modeID == 2) {
    // Stays null if entry 0 is missing or carries no LevelPlacementManager. Either case is logged
    // and skips only the enabling; the rest of the start goes on.
    LevelPlacementManager* lpm = nullptr;
    if (singlePlayer.empty() || !singlePlayer.front())
      LogLine("StartGame.singlePlayer: no entry 0 to carry the LevelPlacementManager; melee start step skipped");
    else if (!(lpm = singlePlayer.front()->GetComponent<LevelPlacementManager>()))
      LogLine("StartGame.singlePlayer[0]: " + singlePlayer.front()->Path() +
              " has no LevelPlacementManager; melee start step skipped");
    if (lpm) lpm->SetEnabled(true);
  }
  if (modeID == 4) Show(leveltext, false);
  if (team) {
    Show(explosives, false);
    Show(grenades, false);
  }
  Invoke("ImageDeatcivate", kFadeSeconds);
  // Runs before GameStarter, so an object that is listed here and also in the set being started
  // ends up switched on.
  DeActivateObject();
  if (modeID == 2) GetEngine().Store().SetInt("EW", 10);  // the knife
  if (modeID == 3) {
    TeamMatch* spawner = TeamMatchOn(Centuryspawner.get());
    std::optional<MatchSettings> s = MatchSettingsFor(TdmId);
    if (!spawner)
      LogLine("StartGame.Centuryspawner: no EnemySpawnerTDM there; match settings not written");
    else if (s)
      spawner->SetMatchSettings(s->target, s->totalTime, s->gameTime);
  }
  // Covers a bullet that started before the subscription in OnCreate was in place; later ones go
  // through ApplyBulletDamage.
  if (Bullet::Latest.IsLive(GetEngine())) {
    if (std::optional<float> d = BulletDamage(modeID, TdmId)) SetTableDamage(*Bullet::Latest.Get(GetEngine()), *d);
  }
}

// Picks the damage by mode, then by match type: mode 0 with type 1 gives MExpertDamege, mode 3
// with type 1 gives SExpertDamege. An empty result tells the callers to leave the bullet's own
// damage alone.
std::optional<float> StartGame::BulletDamage(int mode, int matchType) const {
  // Keeps the array indexes below within 0 to 2. It applies to melee as well, although that damage
  // does not depend on the match type.
  if (matchType < 0 || matchType > 2) return std::nullopt;
  // Every blade of a melee level strikes alike, the one drawn before the start and those
  // drawn later (they used to keep their own record's damage, 100 times as much).
  if (mode == 2) return meleeStrikeDamage;
  if (mode == 0 || mode == 4) {
    const float m[] = {MRokieDamege, MExpertDamege, MLethalDamege};
    return m[matchType];
  }
  // Mode 2 has already returned above, so only 1 and 3 get here.
  if (mode >= 1 && mode <= 3) {
    const float s[] = {SRokieDamege, SExpertDamege, SLethalDamege};
    return s[matchType];
  }
  return std::nullopt;
}

void StartGame::ApplyBulletDamage(Bullet& bullet) {
  // Read from the holder rather than from modeID and TdmId, so a bullet that starts before
  // OnEnable has copied them still gets the right damage. With no holder the bullet keeps its own.
  const UserStatsHolder* h = UserStatsHolder::Instance.Get(GetEngine());
  if (!h) return;
  if (std::optional<float> d = BulletDamage(h->modeID, h->tdmID)) SetTableDamage(bullet, *d);
}

void StartGame::SetTableDamage(Bullet& bullet, float damage) {
  // The bullet returns to its default after every hit; the table is the damage of each hit,
  // so it becomes the default too (else it would last one hit and the configured damage of
  // the weapon record would deal the rest).
  bullet.Damage = damage;
  bullet.DefaultDamage = damage;
}

// In each row the third value is 60 times the second: 20 gives 1200, 23 gives 1380, 25 gives 1500.
// Other match types give nothing, and OnStart then leaves the spawner's settings as they are.
std::optional<StartGame::MatchSettings> StartGame::MatchSettingsFor(int matchType) {
  switch (matchType) {
    case 0: return MatchSettings{100, 20, 1200.0f};
    case 1: return MatchSettings{110, 23, 1380.0f};
    case 2: return MatchSettings{120, 25, 1500.0f};
    default: return std::nullopt;
  }
}

// Returns the first reason why the scene cannot be played in this mode, worded as the end of a
// sentence, or an empty string if there is none. The mode is a parameter because modeID is filled
// only in OnEnable, which has not run in a scene that is merely being examined.
std::string StartGame::WhyNoLevel(const Scene& scene, int mode) const {
  // Modes other than the team matches start the single-player set, as GameStarter does.
  const bool team = UserStatsHolder::IsTeamMatch(mode);
  if (!AnyObject(team ? multiPlayer : singlePlayer)) return std::string("it has no ") + ModeName(mode) + " yet";
  if (!Holds<FpsPlayer>(scene)) return "it has no player";
  if (!Holds<LevelManagerScript>(scene)) return "it has no level controls";
  return {};
}

void StartGame::GameStarter() {
  if (UserStatsHolder::IsTeamMatch(modeID)) {
    // Only team matches touch LPM; in other modes it keeps the state the scene gave it.
    Show(LPM, false);
    for (auto& e : multiPlayer) Show(e, true);
  } else {
    for (auto& e : singlePlayer) Show(e, true);
  }
}

void StartGame::DeActivateObject() {
  for (auto& e : deActivateObjets) Show(e, false);
}

// The crosshair does not wait for StartUp, which in a team match takes 32 + 4 + 0.5 = 36.5 s to
// reach the spawning.
void StartGame::ImageDeatcivate() {
  Show(fadeOut, false);
  StartSequence(StartUp());
  Show(crosshair, true);
}

// A live spawner wins over the one on Centuryspawner. The result can be null, and both callers
// test for it.
TeamMatch* StartGame::TeamSpawner() const {
  if (TeamMatch* live = GetEngine().Find<TeamMatch>()) return live;
  return TeamMatchOn(Centuryspawner.get());
}

Sequence StartGame::StartUp() {
  const bool team = UserStatsHolder::IsTeamMatch(modeID);
  if (AdsService::Instance.IsLive(GetEngine())) AdsService::Instance.Get(GetEngine())->HideSmallBanner();
  if (team) {
    Show(LoadingMulti, true);
    co_await Wait(kTeamLoadingSeconds);  // game time
  }
  // Other modes get here without waiting, 0.5 s after the start; a team match gets here after 32.5
  // s, so its objects stay off behind the loading screen.
  GameStarter();
  if (team) {
    Show(LoadingMulti, false);
    Show(ThreeTwoOneAnimation, true);
    co_await Wait(kCountdownSeconds);  // game time
    Show(ThreeTwoOneAnimation, false);
    co_await Wait(kAfterCountdownSeconds);  // game time
    // Looked up only now: GameStarter switched the multiplayer objects on 4.5 s earlier, so a
    // spawner among them can be found live.
    if (TeamMatch* spawner = TeamSpawner())
      spawner->Spawning();
    else
      LogLine("StartGame: no EnemySpawnerTDM in the level; no sides are spawned");
  }
  co_await Wait(1.0);  // game time
}

void StartGame::Next() {
  GetEngine().Get<TeamCounters>().Zero();
  Engine& engine = GetEngine();
  // Match types run 0, 1, 2 and then back to the menu. Any other value loads nothing, though the
  // scores have already been cleared above.
  if (TdmId == 2) {
    engine.Scenes().LoadScene("MainMenu");
    return;
  }
  if (TdmId != 0 && TdmId != 1) return;
  TdmId += 1;
  // Must happen before the scene loads, or the new level would copy the old match type.
  if (UserStatsHolder::Instance.IsLive(GetEngine())) UserStatsHolder::Instance.Get(GetEngine())->tdmID = TdmId;
  GetEngine().Get<TeamCounters>().Zero();
  if (TeamMatch* spawner = TeamSpawner()) spawner->ZeroClock();
  if (Scene* s = engine.Scenes().ActiveScene()) {
    // A negative build index cannot be used for loading, so such a scene is loaded by name.
    if (s->BuildIndex() >= 0)
      engine.Scenes().LoadScene(s->BuildIndex());
    else
      engine.Scenes().LoadScene(s->Name());
  }
}

void StartGame::Reflect(ClassBuilder<StartGame>& c) {
  c.State("modeID", &StartGame::modeID);
  c.State("TdmId", &StartGame::TdmId);
  c.Field("fadeOut", &StartGame::fadeOut);
  c.Field("LPM", &StartGame::LPM);
  c.Field("crosshair", &StartGame::crosshair);
  c.Field("leveltext", &StartGame::leveltext);
  c.Field("singlePlayer", &StartGame::singlePlayer);
  c.Field("multiPlayer", &StartGame::multiPlayer);
  c.Field("deActivateObjets", &StartGame::deActivateObjets);
  c.Field("explosives", &StartGame::explosives);
  c.Field("grenades", &StartGame::grenades);
  c.Field("Centuryspawner", &StartGame::Centuryspawner);
  c.Field("SRokieDamege", &StartGame::SRokieDamege);
  c.Field("SExpertDamege", &StartGame::SExpertDamege);
  c.Field("SLethalDamege", &StartGame::SLethalDamege);
  c.Field("MRokieDamege", &StartGame::MRokieDamege);
  c.Field("meleeStrikeDamage", &StartGame::meleeStrikeDamage);
  c.Field("meleeSoldierGunScale", &StartGame::meleeSoldierGunScale);
  c.Field("MExpertDamege", &StartGame::MExpertDamege);
  c.Field("MLethalDamege", &StartGame::MLethalDamege);
  c.Field("LoadingMulti", &StartGame::LoadingMulti);
  c.Field("ThreeTwoOneAnimation", &StartGame::ThreeTwoOneAnimation);
  c.Op("GameStarter", &StartGame::GameStarter);
  c.Op("DeActivateObject", &StartGame::DeActivateObject);
  // OnStart schedules this by its text, so the spelling has to match the string given to Invoke.
  c.Op("ImageDeatcivate", &StartGame::ImageDeatcivate);
  c.Op("Next", &StartGame::Next);
}

}  // namespace outpost
