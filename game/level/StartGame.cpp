#include "game/level/StartGame.h"

#include "game/combat/BulletHitRules.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/LevelPlacementManager.h"
#include "game/level/LevelSeams.h"
#include "game/level/TeamCounters.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/fps/Bullet.h"
#include "platform/services/AdsService.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

namespace {
constexpr const char* kWho = "StartGame";
constexpr float kFadeSeconds = 0.5f;          // game time from the scene start to the fade's end
constexpr float kTeamLoadingSeconds = 32.0f;  // the team match's loading screen
constexpr float kCountdownSeconds = 4.0f;     // the 3-2-1 countdown
constexpr float kAfterCountdownSeconds = 0.5f;
constexpr float kMeleeBulletDamage = 0.5f;    // a bullet that exists before the level starts, in melee

void Show(const Ref<Entity>& e, bool on) {
  if (e) e->SetActive(on);
}
}  // namespace

void StartGame::OnCreate() {
  instance.Set(this);
  Bullet::onFirstActive = &StartGame::ApplyBulletDamage;
}

void StartGame::OnDestroy() {
  // The bullets' first-draw hook belongs to the level: a scene without a bootstrap (the
  // menu, a test range) keeps the framework's own damage.
  if (instance.get() == this || !instance.IsLive()) Bullet::onFirstActive = nullptr;
}

void StartGame::OnEnable() {
  if (!UserStatsHolder::Instance.IsLive()) {
    LogLine("StartGame: no live UserStatsHolder; the level starts as mode " + std::to_string(modeID));
    return;
  }
  modeID = UserStatsHolder::Instance->modeID;
  TdmId = UserStatsHolder::Instance->tdmID;
}

void StartGame::OnStart() {
  const bool team = UserStatsHolder::IsTeamMatch(modeID);
  if (modeID == 2) {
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
  DeActivateObject();
  if (modeID == 2) GetEngine().Store().SetInt("EW", 10);  // the knife
  if (modeID == 3) {
    Component* spawner = level_seams::OnObject(Centuryspawner.get(), "EnemySpawnerTDM");
    std::optional<MatchSettings> s = MatchSettingsFor(TdmId);
    if (!spawner) {
      LogLine("StartGame.Centuryspawner: no EnemySpawnerTDM there; match settings not written");
    } else if (s) {
      level_seams::SetField(*spawner, "Target", s->target, kWho);
      level_seams::SetField(*spawner, "totalTime", s->totalTime, kWho);
      level_seams::SetField(*spawner, "gameTime", s->gameTime, kWho);
    }
  }
  if (Bullet::Latest.IsLive()) {
    std::optional<float> d = modeID == 2 ? (TdmId >= 0 && TdmId <= 2 ? std::optional<float>(kMeleeBulletDamage)
                                                                    : std::nullopt)
                                         : BulletDamage(modeID, TdmId);
    if (d) SetTableDamage(*Bullet::Latest.get(), *d);
  }
}

std::optional<float> StartGame::BulletDamage(int mode, int matchType) const {
  if (matchType < 0 || matchType > 2) return std::nullopt;
  if (mode == 0 || mode == 4) {
    const float m[] = {MRokieDamege, MExpertDamege, MLethalDamege};
    return m[matchType];
  }
  if (mode >= 1 && mode <= 3) {
    const float s[] = {SRokieDamege, SExpertDamege, SLethalDamege};
    return s[matchType];
  }
  return std::nullopt;
}

void StartGame::ApplyBulletDamage(Bullet& bullet) {
  bullet.onHit = &ApplyBulletHitRules;
  if (!instance.IsLive() || !UserStatsHolder::Instance.IsLive()) return;
  const UserStatsHolder& h = *UserStatsHolder::Instance.get();
  if (std::optional<float> d = instance->BulletDamage(h.modeID, h.tdmID)) SetTableDamage(bullet, *d);
}

void StartGame::SetTableDamage(Bullet& bullet, float damage) {
  // The bullet returns to its default after every hit; the table is the damage of each hit,
  // so it becomes the default too (else it would last one hit and the configured damage of
  // the weapon record would deal the rest).
  bullet.Damage = damage;
  bullet.DefaultDamage = damage;
}

std::optional<StartGame::MatchSettings> StartGame::MatchSettingsFor(int matchType) {
  switch (matchType) {
    case 0: return MatchSettings{100, 20, 1200.0f};
    case 1: return MatchSettings{110, 23, 1380.0f};
    case 2: return MatchSettings{120, 25, 1500.0f};
    default: return std::nullopt;
  }
}

void StartGame::GameStarter() {
  if (UserStatsHolder::IsTeamMatch(modeID)) {
    Show(LPM, false);
    for (auto& e : multiPlayer) Show(e, true);
  } else {
    for (auto& e : singlePlayer) Show(e, true);
  }
}

void StartGame::DeActivateObject() {
  for (auto& e : deActivateObjets) Show(e, false);
}

void StartGame::ImageDeatcivate() {
  Show(fadeOut, false);
  StartSequence(StartUp());
  Show(crosshair, true);
}

Component* StartGame::TeamSpawner() const {
  if (Component* c = level_seams::FindLive(GetEngine(), "EnemySpawnerTDM")) return c;
  return level_seams::OnObject(Centuryspawner.get(), "EnemySpawnerTDM");
}

Sequence StartGame::StartUp() {
  const bool team = UserStatsHolder::IsTeamMatch(modeID);
  if (AdsService::Instance.IsLive()) AdsService::Instance->HideSmallBanner();
  if (team) {
    Show(LoadingMulti, true);
    co_await Wait(kTeamLoadingSeconds);  // game time
  }
  GameStarter();
  if (team) {
    Show(LoadingMulti, false);
    Show(ThreeTwoOneAnimation, true);
    co_await Wait(kCountdownSeconds);  // game time
    Show(ThreeTwoOneAnimation, false);
    co_await Wait(kAfterCountdownSeconds);  // game time
    if (Component* spawner = TeamSpawner())
      level_seams::Call(*spawner, "Spawning", {}, kWho);
    else
      LogLine("StartGame: no EnemySpawnerTDM in the level; no sides are spawned");
  }
  co_await Wait(1.0);  // game time
}

void StartGame::Next() {
  TeamCounters::Zero();
  Engine& engine = GetEngine();
  if (TdmId == 2) {
    engine.LoadScene("MainMenu");
    return;
  }
  if (TdmId != 0 && TdmId != 1) return;
  TdmId += 1;
  if (UserStatsHolder::Instance.IsLive()) UserStatsHolder::Instance->tdmID = TdmId;
  TeamCounters::Zero();
  if (Component* spawner = TeamSpawner()) {
    level_seams::SetField(*spawner, "minuteCount", 0, kWho);
    level_seams::SetField(*spawner, "SecondCount", 0, kWho);
    level_seams::SetField(*spawner, "milliCount", 0.0f, kWho);
  }
  if (Scene* s = engine.ActiveScene()) {
    if (s->BuildIndex() >= 0)
      engine.LoadScene(s->BuildIndex());
    else
      engine.LoadScene(s->Name());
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
  c.Field("MExpertDamege", &StartGame::MExpertDamege);
  c.Field("MLethalDamege", &StartGame::MLethalDamege);
  c.Field("LoadingMulti", &StartGame::LoadingMulti);
  c.Field("ThreeTwoOneAnimation", &StartGame::ThreeTwoOneAnimation);
  c.Op("GameStarter", &StartGame::GameStarter);
  c.Op("DeActivateObject", &StartGame::DeActivateObject);
  c.Op("ImageDeatcivate", &StartGame::ImageDeatcivate);
  c.Op("Next", &StartGame::Next);
}

}  // namespace outpost
