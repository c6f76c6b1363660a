#pragma once
// A player's view of a level for the player-death tests: the small scene of
// tests/data/scenes/player_level.json (the framework's player with the game's health watcher
// and display addition, the respawn, a health bar, the refill offer, the result screens, the
// level's sound handler, an enemy soldier's bars) on a headless engine. The selection arrives
// as the menu leaves it, in a holder that survives loads. Tests hurt the player through the
// framework, click, run frames of game or real time, and read objects, labels and the store.
#include <string>

#include "game/audio/GamePlaySoundHandler.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/PlayerDeath.h"
#include "game/level/PlayerManager.h"
#include "game/core/TeamCounters.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/services/AdsService.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {

class PlayerLevelTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    MakeContentFolder("player", {"player_level"});
    AddScene(TestScene("player_level"));
    StartEngine();
  }


  // The selection as the menu leaves it, then the level scene and its first frame.
  void Play(int mode, int level = 1, int env = 1, int tdm = 0) {
    Store().SetInt("isSound", 1);
    MenuSelection(mode, level, env, tdm);
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("player_level")) << engine->Scenes().LastLoadError();
    Frame();
  }

  float Fill(const std::string& path) {
    auto* i = Get(path).GetComponent<Image>();
    return i ? i->fillAmount : -1.0f;
  }
  AudioSource& Source(const std::string& path) { return *Get(path).GetComponent<AudioSource>(); }

  // The player as the framework holds it: hurt it the way a soldier's gun does.
  PlayerDamageHandler& Health() { return *Get("Player").GetComponent<PlayerDamageHandler>(); }
  void Hurt(float amount) { engine->Objects().SendMessage(&Get("Player"), "Damage", OpArg(amount)); }
  float TimeScale() { return engine->GetTime().timeScale; }

  // Answers the low-health offer as a player does: waits (real time, the game is frozen) for
  // the video to load, presses the offer and waits for the video's impression.
  void WatchRefillVideo() {
    Seconds(2.1);
    Click("Canvas/refill/panel/watch");
    Seconds(0.6);
  }

  PlayerManager& Manager() { return *PlayerManager::Instance.Last(*engine); }
};

}  // namespace outpost::test
