// The objectives' sounds in the shipped town, listened to through the audio model as a player
// hears them: the planting loop while the bomb goes in, the blast of the detonation, the door's
// clicks, creak and music as it opens.
#include <gtest/gtest.h>

#include <string>

#include "game/core/MainMenuMemory.h"
#include "game/level/LevelPlacementManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRect.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {
namespace {

class ObjectiveSoundsTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    StartEngine();
  }
  // A campaign level as the menu leaves it, its intro skipped, the player unhurt by the soldiers.
  void Play(int level) {
    MenuSelection(0, level).WeaponEquipedlID = 4;
    engine->Get<MainMenuMemory>().lastID = level;
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("Env_1")) << engine->Scenes().LastLoadError();
    Seconds(0.7);
    SkipStagedIntro();
    Get("Player").GetComponent<PlayerDamageHandler>()->god = true;
    L = "LevelPlacementManager/Level" + std::to_string(level);
  }
  void StandAt(const std::string& path) {
    Entity& p = Get("Player");
    p.SetPosition(Get(path).Position() - Vec3{0, 1, 0});
    p.MarkTeleported();
    Frames(3);
  }
  void Finger(const std::string& widget, bool down) {
    const Vec2 at = Get(widget).GetComponent<UiRect>()->ScreenRect().Center();
    if (down)
      engine->Get<Input>().PointerDown(1, at);
    else
      engine->Get<Input>().PointerUp(1, at);
  }
  std::string L;  // the level's layout
};

// The planting loop sounds while the finger is on the button and stops when it comes off
// (the planting itself goes on); a second press brings one loop back, and it stops when the
// bomb is in. The detonation is heard.
TEST_F(ObjectiveSoundsTest, ThePlantingLoopsWhileHeldAndTheDetonationIsHeard) {
  Play(6);
  StandAt(L + "/bombSite");
  ASSERT_TRUE(Active(L + "/hud/plant"));
  Finger(L + "/hud/plant", true);
  ASSERT_TRUE(Heard("planting_beep", 0.2));
  EXPECT_TRUE(Sounding("planting_beep")->loop);
  Seconds(0.5);
  EXPECT_TRUE(Sounding("planting_beep")) << "it loops while the finger stays";
  Finger(L + "/hud/plant", false);
  Frames(2);
  EXPECT_FALSE(Sounding("planting_beep")) << "lifting the finger stops the sound only";
  Finger(L + "/hud/plant", true);
  Frames(2);
  ASSERT_TRUE(Sounding("planting_beep"));
  Seconds(2.5);
  ASSERT_TRUE(Get(L + "/bombSite_planted").ActiveSelf());
  EXPECT_FALSE(Sounding("planting_beep")) << "the bomb is in: silence, the finger still down";
  Finger(L + "/hud/plant", false);

  StandAt(L + "/detonation");
  ASSERT_TRUE(Active(L + "/hud/detonate"));
  Click(L + "/hud/detonate");
  EXPECT_TRUE(Heard("bomb_explosion", 0.2));
}

// The door, once the last soldier is down and the player has stayed in its zone until its
// bar drained: the unlock click, the creak and the music of the way in.
TEST_F(ObjectiveSoundsTest, TheOpeningDoorIsHeard) {
  Play(9);
  Get("LevelPlacementManager").GetComponent<LevelPlacementManager>()->remainingEnemy = 0;  // the last kill
  Frames(2);
  StandAt(L + "/doorZone");
  ASSERT_TRUE(Active(L + "/hud/door")) << "the door's bar comes up";
  EXPECT_FALSE(Sounding("door_open_click")) << "not before the bar has drained";
  bool click = false, creak = false, music = false;
  for (int i = 0; i < 60 * 6 && !(click && creak && music); ++i) {
    Frame();
    click = click || Sounding("door_open_click");
    creak = creak || Sounding("door_creak_click");
    music = music || Sounding("door_open_music_loop");
  }
  EXPECT_TRUE(click);
  EXPECT_TRUE(creak);
  EXPECT_TRUE(music);
}

}  // namespace
}  // namespace outpost::test
