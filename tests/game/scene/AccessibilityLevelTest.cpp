// The accessibility choices in a level, played as a player would: subtitles follow the voices
// (every voice of every scene has its words), the FIRE button fires per tap or while held as
// the settings say, and the side a hit came from reads by an arrow as well as by colour.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "game/audio/SubtitleLines.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/MainMenuMemory.h"
#include "game/level/LevelManagerScript.h"
#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/fps/FpsInput.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/ShotTrace.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRect.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {
namespace {

class AccessibilityInLevel : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    StartEngine();
  }
  bool Play(int mode = 0) {
    MenuSelection(mode, 1).WeaponEquipedlID = 4;
    engine->Get<MainMenuMemory>().lastID = 1;
    if (!engine->Scenes().LoadSceneNow("Env_1")) {
      ADD_FAILURE() << engine->Scenes().LastLoadError();
      return false;
    }
    Seconds(0.7);
    SkipStagedIntro();
    return true;
  }
  Input& In() { return engine->Get<Input>(); }
  WeaponHolder& Weapons() { return *Get("Player").GetComponent<WeaponHolder>(); }
  std::string Subtitle() { return Active("Canvas/subtitles") ? Label("Canvas/subtitles/line") : std::string(); }
};

// Every clip of every scene whose name says it speaks has its words, every line speaks for a
// clip the scenes use, and every scene with a voice shows subtitles.
TEST_F(AccessibilityInLevel, EveryVoiceOfEverySceneHasItsWords) {
  namespace fs = std::filesystem;
  std::set<std::string> used;
  int voiced = 0;
  for (const auto& file : fs::directory_iterator(ContentFolder() / "scenes")) {
    if (file.path().extension() != ".json" || file.path().filename() == "build.json") continue;
    SCOPED_TRACE(file.path().filename().string());
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    const Json scene = Json::parse(text.str());
    // The scene's clips: its clip list and what its audio sources play (components' clip
    // fields name clips of the list).
    std::set<std::string> clips;
    bool subtitled = false;
    if (scene.contains("audioClips"))
      for (const Json& c : scene["audioClips"]) clips.insert(c.value("name", ""));
    std::function<void(const Json&)> walk = [&](const Json& j) {
      if (j.is_object() && j.value("type", "") == "AudioSource" && j.contains("clip") && j["clip"].is_string())
        clips.insert(j["clip"].get<std::string>());
      if (j.is_object() && j.value("type", "") == "Subtitles") subtitled = true;
      if (j.is_object() || j.is_array())
        for (const Json& v : j) walk(v);
    };
    walk(scene);
    bool speaks = false;
    for (const std::string& clip : clips) {
      used.insert(clip);
      if (!NamedAsSpeech(clip)) continue;
      speaks = true;
      EXPECT_NE(SubtitleFor(clip), nullptr) << "\"" << clip << "\" speaks but has no subtitle";
    }
    if (speaks) {
      ++voiced;
      EXPECT_TRUE(subtitled) << "voices but no Subtitles component";
    }
  }
  EXPECT_GE(voiced, 4) << "the four level scenes speak";
  for (const SubtitleLine& l : SubtitleLines()) {
    EXPECT_TRUE(used.count(l.clip)) << "the line of \"" << l.clip << "\" speaks for no clip of the scenes";
    EXPECT_TRUE(NamedAsSpeech(l.clip)) << l.clip;
  }
}

// A voice's words show from the frame it is heard, with its speaker, for as long as it
// sounds and at least 1.5 s; switched off, the line goes at once and no new one comes.
TEST_F(AccessibilityInLevel, SubtitlesFollowTheVoiceWhileTheSettingIsOn) {
  Store().SetInt(kSubtitlesKey, 1);
  ASSERT_TRUE(Play());
  for (int i = 0; i < 600 && !Subtitle().empty(); ++i) Frame();  // the squad's call at the start
  ASSERT_EQ(Subtitle(), "");
  auto& shell = *Get("LevelManager").GetComponent<LevelManagerScript>();
  shell.Headshot();  // the announcer's call, 1 s long
  Frames(2);
  EXPECT_EQ(Subtitle(), "ANNOUNCER: Headshot!");
  Seconds(1.3);
  EXPECT_EQ(Subtitle(), "ANNOUNCER: Headshot!") << "a short call stays up long enough to read";
  Seconds(0.4);
  EXPECT_EQ(Subtitle(), "");

  Seconds(1);  // the headshot logo has gone: the next call counts
  shell.Headshot();
  Frames(2);
  EXPECT_NE(Subtitle(), "");
  Store().SetInt(kSubtitlesKey, 0);
  Frame();
  EXPECT_EQ(Subtitle(), "") << "switched off, at once";
  Seconds(2);
  shell.Headshot();
  Frames(2);
  EXPECT_TRUE(Sounding("head_hit_announce"));
  EXPECT_EQ(Subtitle(), "");
}

// The FIRE button, pressed and held for a second by a finger and then let go: tap fire shoots
// once, on the release; hold fire shoots all the while it is held, for a weapon that fires
// once per pull too, and stops at the release. The choice applies at once, mid-level.
TEST_F(AccessibilityInLevel, TheFireButtonFiresPerTapOrWhileHeldAsChosen) {
  ASSERT_TRUE(Play());
  Seconds(1);                             // the start weapon is drawn
  Click("Canvas/HUD/Controls/fireMode");  // a level starts in auto fire: tap fire shows the buttons
  ASSERT_TRUE(Active("Canvas/HUD/Controls/btnFire1"));
  In().NoteDevice(InputDevice::Touch);
  Frame();
  const ScreenRectPx r = Get("Canvas/HUD/Controls/btnFire1").GetComponent<UiRect>()->ScreenRect();
  const Vec2 finger{r.x + r.w / 2, r.y + r.h / 2};
  auto& input = *Get("Player").GetComponent<FpsInput>();
  const std::string weapon = Weapons().CurrentWeaponName();
  WeaponDefinition* def = nullptr;
  for (WeaponDefinition& d : Weapons().weapons)
    if (d.name == weapon) def = &d;
  ASSERT_NE(def, nullptr);
  ASSERT_LT(def->fireInterval, 0.3f);
  ASSERT_GT(def->magazine, 8);

  struct Case {
    bool hold, automatic;
    bool heldTrigger;  // pulled while the finger is down
    int shotsAfter;    // at the release
  };
  for (const Case c : {Case{false, true, false, 1}, Case{true, true, true, 0}, Case{true, false, true, 0},
                       Case{false, false, false, 1}}) {
    SCOPED_TRACE(std::string(c.hold ? "hold" : "tap") + (c.automatic ? ", automatic" : ", once per pull"));
    Store().SetInt(kHoldFireKey, c.hold ? 1 : 0);
    def->automatic = c.automatic;
    WeaponAmmo* ammo = Weapons().AmmoOf(weapon);
    ammo->inMagazine = def->magazine;
    Seconds(0.5);
    In().PointerDown(1, finger);
    Seconds(1);
    EXPECT_EQ(input.TriggerHeld(), c.heldTrigger);
    const int whileHeld = def->magazine - ammo->inMagazine;
    if (c.hold)
      EXPECT_GE(whileHeld, 3);
    else
      EXPECT_EQ(whileHeld, 0);
    In().PointerUp(1, finger);
    Seconds(0.5);
    EXPECT_FALSE(input.TriggerHeld());
    EXPECT_EQ(def->magazine - ammo->inMagazine - whileHeld, c.shotsAfter);
  }
}

// A shot from the player's right: the right mark and its arrow show, the other arrows stay
// out; both fade together.
TEST_F(AccessibilityInLevel, TheSideOfAHitReadsByItsArrow) {
  ASSERT_TRUE(Play());
  Seconds(1);
  Entity& player = Get("Player");
  const float yaw = Get("Player").GetComponent<FpsPlayer>()->yaw * 3.14159265f / 180;
  const Vec3 at = player.Position();
  const Vec3 right{std::cos(yaw), 0, -std::sin(yaw)};
  RecordShot(*engine, at + right * 12.0f + Vec3{0, 1.5f, 0}, at + Vec3{0, 1.2f, 0}, nullptr, true);
  player.GetComponent<PlayerDamageHandler>()->Damage(10);
  Frame();
  auto arrow = [&](const char* side) {
    return Get(std::string("Canvas/HUD/damage/arrow_") + side).GetComponent<Text>();
  };
  EXPECT_EQ(arrow("right")->text, "\u25b6");
  EXPECT_GT(arrow("right")->color.a, 0.9f);
  for (const char* side : {"front", "back", "left"}) EXPECT_EQ(arrow(side)->color.a, 0.0f) << side;
  // The arrow points out of the crosshair towards its side.
  const ScreenRectPx mark = Get("Canvas/HUD/damage/arrow_right").GetComponent<UiRect>()->ScreenRect();
  EXPECT_GT(mark.x, 640);
  Seconds(1.5);
  EXPECT_EQ(arrow("right")->color.a, 0.0f);
}

}  // namespace
}  // namespace outpost::test
