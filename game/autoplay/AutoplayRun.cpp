#include "game/autoplay/AutoplayRun.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <vector>

#include "game/core/UserStatsHolder.h"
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

bool BindsTo(const Button& b, const Answer& a) {
  for (const Binding& binding : b.onClick) {
    if (binding.call != a.call) continue;
    if (a.arg < 0) return true;
    if (const int* v = std::get_if<int>(&binding.arg.value.value); v && *v == a.arg) return true;
  }
  return false;
}

// The pressable button a player would press now, or nullptr. `buttons` is the caller's
// list, kept between frames for its memory.
Button* PanelButton(Engine& engine, std::vector<Button*>& buttons) {
  engine.Objects().FindComponents(buttons, true);
  for (const Answer& a : kAnswers)
    for (Button* b : buttons)
      if (IsActive(b) && b->CanPress() && BindsTo(*b, a)) return b;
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

  int Go() {
    if (!console_.LoadStartScene("")) return Fail("the start scene does not load");
    if (!ThroughConsent()) return Fail("the main menu did not open from the consent screen");
    if (!ChooseInMenu()) return 2;
    for (int played = 0;; ++played) {
      AutoplayLevelResult r;
      if (!PlayLevel(r)) return 2;
      out_ << r.ToLine(o_, engine_) << "\n";
      out_.flush();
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

  void Frame() { engine_.RunFrame(console_.FrameTime()); }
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
      const std::string level = "GetClickLevelID(" + std::to_string(o_.level) + ")";
      if (console_.RunLine("expect get interactable " + level + " == true", "autoplay") != Console::kOk) {
        Fail("level " + std::to_string(o_.level) + " of environment " + std::to_string(o_.env) +
             " is not open in the level list");
        return false;
      }
      return Line("click " + level) && Line("click BtnPlay");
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
    for (int i = 0; i < 60 * 30; ++i) {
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

  void StartAutopilot() {
    if (o_.idle || autopilotOn_) return;
    if (auto* player = engine_.Objects().FindComponent<FpsPlayer>()) {
      if (!player->GetComponent<Autopilot>()) player->GetEntity()->AddComponent<Autopilot>();
      autopilotOn_ = true;
    }
  }

  bool PlayLevel(AutoplayLevelResult& r) {
    if (std::string why; !WaitForLevel(lastLpm_, why)) {
      Fail("the level scene of environment " + std::to_string(o_.env) + " did not load: " + why);
      return false;
    }
    autopilotOn_ = false;
    engineStart_ = engine_.GetTime().unscaledTime;
    SettingsStore& store = engine_.Store();
    r.cashBefore = store.GetInt("currentCash");
    const UserStatsHolder* holder = UserStatsHolder::Instance.Get(engine_);
    r.level = holder ? holder->selectedLevelID : o_.level;
    const double start = engine_.GetTime().time;
    double nextAnswer = 0;
    for (;;) {
      Frame();
      StartAutopilot();
      const double now = engine_.GetTime().unscaledTime;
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
      if (Button* b = PanelButton(engine_, buttons_)) {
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
    if (auto* lpm = engine_.Objects().FindComponent<LevelPlacementManager>(true)) {
      r.kills = lpm->KilledEnemies;
      r.headshots = lpm->headShots;
      lastLpm_ = lpm;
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
  std::vector<Button*> buttons_;
};

}  // namespace

std::string AutoplayLevelResult::ToLine(const AutoplayOptions& o, Engine& engine) const {
  using Ordered = nlohmann::ordered_json;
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
  // What the menu tells the player about the save (a recovery, a read-only save, saving that
  // fails), only when there is something: runs with a sound save print the lines they did.
  if (std::string notice = store.Notice(); !notice.empty()) j["store_notice"] = notice;
  return j.dump();
}

int RunAutoplay(Engine& engine, const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
  Run run(engine, options, out, err);
  return run.Go();
}

}  // namespace outpost
