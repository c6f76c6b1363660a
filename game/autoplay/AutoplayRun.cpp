#include "game/autoplay/AutoplayRun.h"
#include "game/autoplay/KitUse.h"
#include "game/autoplay/ObjectivePlanner.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <vector>

#include "game/core/ReplayFile.h"
#include "game/core/ReplayRecorder.h"
#include "game/core/TeamCounters.h"
#include "game/core/UserStatsHolder.h"
#include "game/enemies/EnemySpawnerTDM.h"
#include "game/enemies/TDMCombat.h"
#include "game/level/LevelPlacementManager.h"
#include "game/level/MissionCompleteHandler.h"
#include "game/level/MissionFailedHandler.h"
#include "game/level/freeModeComplete.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/Autopilot.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {

constexpr const char* kProgressKeys[] = {"Env_1", "Env_2", "Env_3", "Env_4", "Env_21", "Env_22", "Env_23", "Env_24"};
// Seconds a player takes to read a panel before pressing its button.
constexpr double kReadPanelSeconds = 0.4;

bool IsActive(const Component* c) { return c && c->GetEntity() && c->GetEntity()->ActiveInHierarchy(); }

// The first T on an object active in the hierarchy.
template <class T>
T* ActiveOne(Engine& engine) {
  return engine.Objects().FindComponent<T>();
}

// The answers a player gives to the end-of-level panels and the low-health offer, best
// first: take what is free, rate five stars, say yes, acknowledge.
struct Answer {
  const char* call;
  int arg;  // -1: any argument
};
constexpr Answer kAnswers[] = {
    {"LevelPlacementManager.OnFamasUnlock", -1}, {"LevelPlacementManager.OnCollect", -1},
    {"LevelPlacementManager.OnCollectHealth", -1}, {"LevelPlacementManager.OnPerformanceOk", -1},
    {"LevelPlacementManager.OnCup", -1},          {"LevelPlacementManager.RateUsButton", 4},
    {"LevelPlacementManager.OnYes", -1},          {"LevelPlacementManager.OK", -1},
    {"RewardedVideoOffer.ShowRewardedVideo", -1},
};

// What a player answers in a team match, after the same reading time: the intro is skipped
// and the congratulations are acknowledged (the level-finish panel behind it is the result).
constexpr Answer kTeamAnswers[] = {{"CutScenes.Skip", -1}, {"EnemySpawnerTDM.OnCongrats", -1}};
// The lifetime statistics a team match adds to, as the line reports them.
constexpr const char* kTeamLifetimeKeys[] = {"TDMKills", "TotalWin", "TotalLost", "TotalDraw", "TotalBattles",
                                             "TotalDeath", "TotalDobuleKills", "TotalTripleKills",
                                             "TotalQuardoKills", "TotalPentaKills"};

bool BindsTo(const Button& b, const Answer& a) {
  for (const Binding& binding : b.onClick) {
    if (binding.call != a.call) continue;
    if (a.arg < 0) return true;
    if (const int* v = std::get_if<int>(&binding.arg.value.value); v && *v == a.arg) return true;
  }
  return false;
}

// The buttons a player could press now (on active objects, interactable), in the world's
// order: the answers are looked for among these few rather than among every button of the
// level for each answer, every frame.
void PressableButtons(Engine& engine, std::vector<Button*>& buttons) {
  engine.Objects().FindComponents(buttons, true);
  std::erase_if(buttons, [](const Button* b) { return !IsActive(b) || !b->CanPress(); });
}

// The pressable button a player would press now, or nullptr. `buttons` is the caller's
// list, kept between frames for its memory.
Button* PanelButton(Engine& engine, std::vector<Button*>& buttons) {
  PressableButtons(engine, buttons);
  for (const Answer& a : kAnswers)
    for (Button* b : buttons)
      if (BindsTo(*b, a)) return b;
  return nullptr;
}

// The team match's answer a player would press now, or nullptr.
Button* TeamPanelButton(Engine& engine, std::vector<Button*>& buttons) {
  PressableButtons(engine, buttons);
  for (const Answer& a : kTeamAnswers)
    for (Button* b : buttons)
      if (BindsTo(*b, a)) return b;
  return nullptr;
}

Button* ButtonBoundTo(Engine& engine, const char* call) {
  for (Button* b : engine.Objects().FindComponents<Button>(true))
    if (IsActive(b) && b->CanPress() && BindsTo(*b, {call, -1})) return b;
  return nullptr;
}

class Run {
 public:
  Run(Engine& engine, const AutoplayOptions& o, std::ostream& out, std::ostream& err)
      : engine_(engine), o_(o), out_(out), err_(err), console_(engine, sink_) {
    console_.SetErrorStream(&consoleErr_);
  }

  // A replay: the level is played by the tape, and only watched here.
  int GoReplay(const Replay& replay, FrameRunner frame) {
    replay_ = &replay;
    runner_ = std::move(frame);
    if (!runner_) runner_ = [this](double seconds) {
      engine_.RunFrame(seconds);
      return true;
    };
    // The consent screen and the menu build what a level expects to find from them (the
    // session selection, the ad service), as for the player; then the moment the level began
    // is put back just before the level's objects are created.
    SettingsStore& store = engine_.Store();
    for (const auto& e : replay.start.store) {
      if (const int* i = std::get_if<int>(&e.value)) store.SetInt(e.key, *i);
      if (const float* f = std::get_if<float>(&e.value)) store.SetFloat(e.key, *f);
      if (const std::string* t = std::get_if<std::string>(&e.value)) store.SetString(e.key, *t);
    }
    if (!console_.LoadStartScene("")) return Fail("the start scene does not load");
    if (!ThroughConsent()) return Fail("the main menu did not open from the consent screen");
    const uint64_t restoring = engine_.Scenes().Activating().Subscribe(nullptr, [this](Scene&) {
      RestoreStart(engine_, replay_->start);
    });
    const bool loaded = engine_.Scenes().LoadSceneNow(replay.scene);
    engine_.Scenes().Activating().Unsubscribe(restoring);
    if (!loaded) return Fail("the level scene " + replay.scene + " does not load: " + engine_.Scenes().LastLoadError());
    engine_.Get<Input>().Tape().StartPlayback(engine_, replay.events, replay.checks, replay.frameSeconds);
    tapeRunning_ = true;
    AutoplayLevelResult r;
    if (!PlayLevel(r)) return 2;
    InputTape& tape = engine_.Get<Input>().Tape();
    if (auto at = tape.DivergedAt()) {
      err_ << "replay: the level came out other than it was recorded after frame " << *at << " of "
           << tape.FrameCount() << " (" << std::round(engine_.GetTime().time - startTime_) << " s in): this build plays "
           << "the recorded input differently\n";
      return 1;
    }
    out_ << r.ToLine(o_, engine_) << "\n";
    out_.flush();
    return 0;
  }

  int Go() {
    if (!console_.LoadStartScene("")) return Fail("the start scene does not load");
    if (!ThroughConsent()) return Fail("the main menu did not open from the consent screen");
    if (!ChooseInMenu()) return 2;
    for (int played = 0;; ++played) {
      AutoplayLevelResult r;
      if (!PlayLevel(r)) return 2;
      out_ << r.ToLine(o_, engine_) << "\n";
      out_.flush();
      NoteReplayResult(engine_, r.result, r.kills);
      if (r.result != "complete" || played >= o_.nextLevels) return 0;
      if (!NextLevel()) return Fail("the next-level button is not there after level " + std::to_string(r.level));
    }
  }

 private:
  int Fail(const std::string& why) {
    err_ << "autoplay: " << why << "\n";
    if (!consoleErr_.str().empty()) err_ << consoleErr_.str();
    return 2;
  }

  void Frame() {
    if (!tapeRunning_) {
      engine_.RunFrame(console_.FrameTime());
      return;
    }
    std::optional<double> seconds = engine_.Get<Input>().Tape().PlayBeforeFrame();
    if (!seconds || !runner_(*seconds)) tapeEnded_ = true;
  }
  // A replay after its level's result: the rest of the tape (the result screen's payment and
  // counting, what was pressed there).
  void PlayOut() {
    while (replay_ && !tapeEnded_) Frame();
  }
  void Frames(double seconds) { console_.RunFrames(console_.FramesFor(seconds)); }
  std::string SceneName() const { return engine_.Scenes().ActiveScene() ? engine_.Scenes().ActiveScene()->Name() : std::string(); }

  bool Line(const std::string& line) {
    if (console_.RunLine(line, "autoplay") == Console::kOk) return true;
    Fail("the menu step \"" + line + "\" failed");
    return false;
  }

  // The consent screen asks once per installation; a later launch goes straight on.
  bool ThroughConsent() {
    for (int i = 0; i < 600 && SceneName() != "MainMenu"; ++i) {
      Frame();
      for (Button* b : engine_.Objects().FindComponents<Button>(true))
        if (IsActive(b) && b->CanPress() && b->GetEntity()->Name() == "Yes") {
          b->Press();
          break;
        }
    }
    Frames(0.5);
    return SceneName() == "MainMenu";
  }

  // Mode, environment, then the level list (modes 0 and 2) or the battle-mode panel.
  bool ChooseInMenu() {
    const std::string env = "OnEnvSelection(" + std::to_string(o_.env) + ")";
    if (!Line("click OnPlayGame") || !Line("click ModeSelect(" + std::to_string(o_.mode) + ")") ||
        !Line("wait 0.25") || !Line("click " + env) || !Line("wait 0.25"))
      return false;
    if (o_.mode == 0 || o_.mode == 2) {
      auto open = [&](int n) {
        return console_.RunLine("expect get interactable GetClickLevelID(" + std::to_string(n) + ") == true",
                                "autoplay") == Console::kOk;
      };
      if (open(o_.level)) return Line("click GetClickLevelID(" + std::to_string(o_.level) + ")") && Line("click BtnPlay");
      // A level past the list's buttons (environment 1 lists five) is reached as the next-level
      // button reaches it: from the list's newest open level, the selection carrying the number.
      const int unlocked = engine_.Store().GetInt((o_.mode == 0 ? "Env_" : "Env_2") + std::to_string(o_.env)) +
                           (o_.mode == 0 ? 0 : 1);
      int listed = 0;
      for (int n = std::min(o_.level - 1, 10); n >= 1 && listed == 0; --n)
        if (Scene* menu = engine_.Scenes().ActiveScene();
            menu && menu->FindPath("Canvas/levelSelectionPanel/levelScrollRect/content/GetClickLevelID(" +
                                   std::to_string(n) + ")") &&
            open(n))
          listed = n;
      if (o_.level > unlocked || listed == 0) {
        Fail("level " + std::to_string(o_.level) + " of environment " + std::to_string(o_.env) +
             " is not open in the level list");
        return false;
      }
      if (!Line("click GetClickLevelID(" + std::to_string(listed) + ")") || !Line("click BtnPlay")) return false;
      if (UserStatsHolder* holder = UserStatsHolder::Instance.Get(engine_)) holder->selectedLevelID = o_.level;
      return true;
    }
    return Line("click TDMType(" + std::to_string(o_.tdm) + ")");
  }

  // What the menu's message box says, when it is shown: why a level did not open.
  std::string MenuMessage() const {
    Scene* scene = engine_.Scenes().ActiveScene();
    Entity* dialog = scene && scene->Name() == "MainMenu" ? scene->FindPath("Canvas/genericDialog") : nullptr;
    if (!dialog || !dialog->ActiveInHierarchy()) return {};
    const Text* label = dialog->GetComponentInChildren<Text>();
    return label ? label->text : std::string();
  }

  // Waits for a level scene (a fresh one: a next level reloads the same scene). When none
  // comes, `why` is what the menu told the player, else the engine's last load error.
  bool WaitForLevel(const LevelPlacementManager* previous, std::string& why) {
    for (int i = 0; i < 60 * 30 && !tapeEnded_; ++i) {
      Frame();
      auto* lpm = engine_.Objects().FindComponent<LevelPlacementManager>(true);
      if (SceneName().rfind("Env_", 0) == 0 && lpm && lpm != previous) return true;
      why = MenuMessage();
      if (!why.empty()) return false;
    }
    why = engine_.Scenes().LastLoadError();
    if (why.empty()) why = "no level scene opened in 30 s";
    return false;
  }

  Autopilot* Pilot() {
    if (!autopilotOn_) return nullptr;
    auto* player = engine_.Objects().FindComponent<FpsPlayer>();
    return player ? player->GetComponent<Autopilot>() : nullptr;
  }
  KitUse kit_;  // med kits, grenades and the scope

  void StartAutopilot() {
    if (o_.idle || autopilotOn_ || replay_) return;
    if (auto* player = engine_.Objects().FindComponent<FpsPlayer>()) {
      if (!player->GetComponent<Autopilot>()) player->GetEntity()->AddComponent<Autopilot>();
      autopilotOn_ = true;
    }
  }

  bool PlayLevel(AutoplayLevelResult& r) {
    // A replay's level is there already: its tape starts where the level's scene was built.
    if (std::string why; replay_ ? !engine_.Objects().FindComponent<LevelPlacementManager>(true)
                                 : !WaitForLevel(lastLpm_, why)) {
      Fail("the level scene of environment " + std::to_string(o_.env) + " did not load: " + why);
      return false;
    }
    autopilotOn_ = false;
    heldGround_ = false;
    engineStart_ = engine_.GetTime().unscaledTime;
    SettingsStore& store = engine_.Store();
    r.cashBefore = store.GetInt("currentCash");
    const UserStatsHolder* holder = UserStatsHolder::Instance.Get(engine_);
    r.level = holder ? holder->selectedLevelID : o_.level;
    const double start = engine_.GetTime().time;
    startTime_ = start;
    double nextAnswer = 0;
    ObjectivePlanner planner(engine_, o_.skipIntros);
    const bool team = UserStatsHolder::IsTeamMatch(o_.mode);
    const int headshotsBefore = store.GetInt("TDMHeadshots");
    bool wasDead = false;
    for (;;) {
      Frame();
      if (tapeEnded_) {
        r.result = "unfinished";
        break;
      }
      StartAutopilot();
      if (replay_)
        planner.Watch();
      else
        planner.Step(Pilot());
      if (autopilotOn_) kit_.Step(engine_);
      const double now = engine_.GetTime().unscaledTime;
      if (team) {
        if (const auto* health = PlayerHealth(); health && health->IsDead() != wasDead) {
          wasDead = health->IsDead();
          if (wasDead) ++r.deaths;
        }
        HoldGroundInDeathmatch();
        if (ActiveOne<TDMCombat>(engine_)) {
          r.result = TeamResult();
          break;
        }
        if (Button* b = replay_ ? nullptr : TeamPanelButton(engine_, buttons_)) {
          if (nextTeamAnswer_ == 0) nextTeamAnswer_ = now + kReadPanelSeconds;
          if (now >= nextTeamAnswer_) {
            b->Press();
            nextTeamAnswer_ = 0;
          }
        }
      }
      if (auto* free = ActiveOne<freeModeComplete>(engine_)) {
        (void)free;
        r.result = "free-mode-over";
        break;
      }
      if (ActiveOne<MissionCompleteHandler>(engine_)) {
        r.result = "complete";
        break;
      }
      if (ActiveOne<MissionFailedHandler>(engine_) && o_.mode != 4) {
        r.result = "failed";
        break;
      }
      if (engine_.GetTime().time - start >= o_.maxSeconds) {
        r.result = "timeout";
        break;
      }
      // A panel that waits for a press (time may be frozen meanwhile).
      if (Button* b = replay_ ? nullptr : PanelButton(engine_, buttons_)) {
        if (nextAnswer == 0) nextAnswer = now + kReadPanelSeconds;
        if (now >= nextAnswer) {
          b->Press();
          nextAnswer = 0;
        }
      }
      // Real time runs even on a frozen game: a level that froze and never shows a result
      // must still end.
      if (now - engineStart_ > o_.maxSeconds * 4 + 60) {
        r.result = "timeout";
        break;
      }
    }
    r.seconds = engine_.GetTime().time - start;
    const ObjectiveCounts done = planner.Counts();
    r.bombsPlanted = done.bombsPlanted;
    r.doorsOpened = done.doorsOpened;
    r.keys = done.keys;
    r.crates = done.crates;
    r.waypoints = done.waypoints;
    r.intro = planner.Intro();
    r.roundsLeft = planner.RoundsLeft();
    r.ranDry = planner.RanDry();
    if (team) {
      FinishTeamMatch(r, headshotsBefore);
      return true;
    }
    if (auto* lpm = engine_.Objects().FindComponent<LevelPlacementManager>(true)) {
      r.kills = lpm->KilledEnemies;
      r.headshots = lpm->headShots;
      lastLpm_ = lpm;
    }
    if (replay_) {
      PlayOut();
      r.cashAfter = store.GetInt("currentCash");
      return true;
    }
    // The result screen pays when it opens (the free-mode panel a frame later); the
    // counting-up on it runs in real time, 0.05 s a step.
    Frames(0.1);
    int steps = r.kills + r.headshots + 2;
    if (auto* mc = ActiveOne<MissionCompleteHandler>(engine_)) steps += (mc->getRewardedAmount + 499) / 500;
    Frames(0.05 * steps + 0.3);
    r.cashAfter = store.GetInt("currentCash");
    return true;
  }

  // A team deathmatch ends at the player's first death, so the player stays where the match
  // put him once the sides are out: he fights whoever comes into sight and takes cover, but
  // does not go hunting across the town (his companions do).
  void HoldGroundInDeathmatch() {
    if (o_.mode != 3 || heldGround_ || !autopilotOn_ || replay_) return;
    const EnemySpawnerTDM* match = EnemySpawnerTDM::enemySpawnerTDM.Get(engine_);
    if (!match || !match->Spawned()) return;
    auto* player = engine_.Objects().FindComponent<FpsPlayer>();
    auto* pilot = player ? player->GetComponent<Autopilot>() : nullptr;
    if (!pilot) return;
    pilot->GoTo(player->GetEntity()->Position(), "");
    // A careful player: into cover when two or more shoot at him whatever his health, out of
    // the fight once he has lost a tenth of the health the match gave him, and slow to come
    // out of hiding.
    if (const auto* health = player->GetComponent<PlayerDamageHandler>())
      pilot->retreatHealth = 0.9f * health->CurrentHealth;
    pilot->hideSeconds = 20;
    pilot->coverHealth = 1e9f;
    heldGround_ = true;
  }

  const PlayerDamageHandler* PlayerHealth() const {
    const FpsPlayer* player = engine_.Objects().FindComponent<FpsPlayer>(true);
    return player ? player->GetComponent<PlayerDamageHandler>() : nullptr;
  }

  // The result the level-finish panel shows.
  std::string TeamResult() const {
    const EnemySpawnerTDM* match = EnemySpawnerTDM::enemySpawnerTDM.Get(engine_);
    if (!match) return "timeout";
    return match->win ? "won" : match->lost ? "lost" : match->draw ? "draw" : "timeout";
  }

  // The match's figures, then the reward a player takes on the level-finish panel: the video
  // of the match-type reward, when the panel offers it.
  void FinishTeamMatch(AutoplayLevelResult& r, int headshotsBefore) {
    r.team = true;
    // The failed screen also opens for a player whose health is below 1 without being 0 (the
    // display counts whole points): the match ended with his fall all the same.
    if (r.result == "failed") r.deaths = std::max(r.deaths, 1);
    const TeamCounters& counters = engine_.Get<TeamCounters>();
    r.playerPoints = counters.playerPoints;
    r.enemyPoints = counters.enemyPoints;
    if (const EnemySpawnerTDM* match = EnemySpawnerTDM::enemySpawnerTDM.Get(engine_)) {
      r.points = match->points;
      r.kills = match->playersPoints.size() > 4 ? match->playersPoints[4] : 0;
      r.doubleKills = match->doubleKill;
      r.tripleKills = match->tripleKill;
      r.quadroKills = match->quardoKill;
      r.pentaKills = match->pentaKill;
    }
    SettingsStore& store = engine_.Store();
    r.headshots = store.GetInt("TDMHeadshots") - headshotsBefore;
    if (replay_) {
      PlayOut();
      r.cashAfter = store.GetInt("currentCash");
      return;
    }
    if (r.result == "won" || r.result == "lost" || r.result == "draw") {
      Frames(kReadPanelSeconds);
      if (Button* video = ButtonBoundTo(engine_, "RewardedVideoOffer.ShowRewardedVideo")) {
        video->Press();
        // The ad network reports the impression after a moment of real time.
        for (int i = 0; i < 60 * 5 && store.GetInt("currentCash") == r.cashBefore; ++i) Frame();
      }
    }
    Frames(0.1);
    r.cashAfter = store.GetInt("currentCash");
  }

  bool NextLevel() {
    Button* next = ButtonBoundTo(engine_, "LevelManagerScript.BtnNextLevel");
    if (!next) return false;
    next->Press();
    return true;
  }

  Engine& engine_;
  AutoplayOptions o_;
  std::ostream& out_;
  std::ostream& err_;
  std::ostringstream sink_, consoleErr_;
  Console console_;
  bool autopilotOn_ = false;
  const LevelPlacementManager* lastLpm_ = nullptr;
  double engineStart_ = 0;
  double nextTeamAnswer_ = 0;
  bool heldGround_ = false;
  std::vector<Button*> buttons_;
  const Replay* replay_ = nullptr;  // playing a replay: the tape plays, the run watches
  FrameRunner runner_;
  bool tapeRunning_ = false;  // the replay's level has begun: frames come from the tape
  bool tapeEnded_ = false;
  double startTime_ = 0;
};

}  // namespace

std::string AutoplayLevelResult::ToLine(const AutoplayOptions& o, Engine& engine) const {
  using Ordered = nlohmann::ordered_json;
  if (team) {
    const SettingsStore& store = engine.Store();
    Ordered lifetime = Ordered::object();
    for (const char* key : kTeamLifetimeKeys) lifetime[key] = store.GetInt(key);
    Ordered j = Ordered::object();
    j["mode"] = o.mode;
    j["env"] = o.env;
    j["tdm"] = o.tdm;
    j["result"] = result;
    j["player_points"] = playerPoints;
    j["enemy_points"] = enemyPoints;
    j["points"] = points;
    j["kills"] = kills;
    j["headshots"] = headshots;
    j["double"] = doubleKills;
    j["triple"] = tripleKills;
    j["quadro"] = quadroKills;
    j["penta"] = pentaKills;
    j["deaths"] = deaths;
    j["seconds"] = std::round(seconds * 100) / 100;
    j["cash_before"] = cashBefore;
    j["cash_after"] = cashAfter;
    j["lifetime"] = lifetime;
    if (std::string notice = store.Notice(); !notice.empty()) j["store_notice"] = notice;
    return j.dump();
  }
  Ordered progress = Ordered::object();
  const SettingsStore& store = engine.Store();
  for (const char* key : kProgressKeys) {
    std::optional<int> v = store.FindInt(key);
    progress[key] = v ? Ordered(*v) : Ordered(nullptr);
  }
  Ordered j = Ordered::object();
  j["mode"] = o.mode;
  j["env"] = o.env;
  j["level"] = level;
  j["tdm"] = o.tdm;
  j["result"] = result;
  j["kills"] = kills;
  j["headshots"] = headshots;
  j["seconds"] = std::round(seconds * 100) / 100;
  j["cash_before"] = cashBefore;
  j["cash_after"] = cashAfter;
  j["progress"] = progress;
  // What the level asked besides its kills, and the rounds the player came out with.
  j["objectives"] = Ordered{{"bombs_planted", bombsPlanted}, {"doors_opened", doorsOpened}, {"keys", keys},
                            {"crates", crates}, {"waypoints", waypoints}};
  j["intro"] = intro ? Ordered(*intro) : Ordered(nullptr);
  j["rounds_left"] = roundsLeft;
  j["ran_dry"] = ranDry;
  // What the menu tells the player about the save (a recovery, a read-only save, saving that
  // fails), only when there is something: runs with a sound save print the lines they did.
  if (std::string notice = store.Notice(); !notice.empty()) j["store_notice"] = notice;
  return j.dump();
}

int RunAutoplay(Engine& engine, const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
  Run run(engine, options, out, err);
  const int status = run.Go();
  FinishReplay(engine);  // the last level's replay ends with the run
  return status;
}

int RunReplay(Engine& engine, const Replay& replay, std::ostream& out, std::ostream& err, FrameRunner frame) {
  AutoplayOptions o;
  o.mode = replay.mode;
  o.env = replay.env;
  o.level = replay.level;
  o.tdm = replay.tdm;
  // A replay the autoplay recorded names the choices it was given, as its line did.
  const Json& given = replay.options;
  auto number = [&](const char* key, auto& into) {
    if (given.contains(key) && given[key].is_number()) into = given[key].get<std::decay_t<decltype(into)>>();
  };
  number("max_seconds", o.maxSeconds);
  number("mode", o.mode);
  number("env", o.env);
  number("tdm", o.tdm);
  Run run(engine, o, out, err);
  return run.GoReplay(replay, std::move(frame));
}

}  // namespace outpost
