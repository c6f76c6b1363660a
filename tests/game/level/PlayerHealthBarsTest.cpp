// The two small health displays: an enemy soldier's bar over its head and a bar that follows
// a number label.
#include "tests/game/level/PlayerFixture.h"

#include "game/level/HealthBarUpdater.h"
#include "game/level/HeathBarControler.h"
#include "platform/ai/SoldierHealth.h"

namespace outpost::test {
namespace {

using PlayerHealthBarsTest = PlayerLevelTest;

TEST_F(PlayerHealthBarsTest, ASoldiersBarFollowsItsHealthWhileShownAndFacesThePlayer) {
  Play(0);
  auto* health = Get("Soldier").GetComponent<SoldierHealth>();
  EXPECT_FLOAT_EQ(Get("Soldier/bar").GetComponent<HeathBarControler>()->maxHealth, 80.0f);
  Get("Soldier").SetPosition({0, 0, 10});
  // 80 - 20 leaves 60, and 60 / 80 = 0.75.
  health->Damage(20);
  Frame();
  EXPECT_FLOAT_EQ(Fill("Soldier/bar/fill"), 0.75f);
  const Vec3 toPlayer = Normalized(Get("Player").Position() - Get("Soldier/bar/fill").Position());
  // Both vectors have length one, so a dot product above 0.99 means the bar faces the player to
  // within about 8 degrees.
  EXPECT_GT(Dot(Get("Soldier/bar/fill").Forward(), toPlayer), 0.99f);

  Get("Soldier/bar").SetActive(false);  // the canvas is hidden: the bar is left alone
  // Damage taken while the bar is hidden must appear once it is shown again: 60 - 40 = 20, and 20
  // / 80 = 0.25.
  health->Damage(40);
  Frames(2);
  Get("Soldier/bar").SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(Fill("Soldier/bar/fill"), 0.25f);
}

TEST_F(PlayerHealthBarsTest, ALabelBarShowsTheNumberAndKeepsItsFillWhenTheTextIsNoNumber) {
  Play(0);
  Frame();
  // The fill is the label's number divided by 100, so 0.4 stands for 40 and "72.5" gives 0.725.
  EXPECT_FLOAT_EQ(Fill("Soldier/labelBar"), 0.4f);
  auto* label = Get("Soldier/label").GetComponent<Text>();
  label->SetText("72.5");
  Frame();
  EXPECT_FLOAT_EQ(Fill("Soldier/labelBar"), 0.725f);
  label->SetText("full");
  Frames(5);
  EXPECT_FLOAT_EQ(Fill("Soldier/labelBar"), 0.725f);
  EXPECT_EQ(LoggedCount("HealthBarUpdater.HeathBarText on Soldier/labelBar: \"full\" is not a number"), 1);
}

// The whole text must be a number. Blanks around it are accepted, a trailing sign as in "40%" is
// not, and neither are "nan" or "1e99", which is too large for a float.
TEST(HealthBarUpdaterParse, TakesWholeNumbersOnly) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  } cases[] = {{"40", true, 40}, {" 12.5 ", true, 12.5f}, {"-3", true, -3}, {"", false, 0},
               {"40%", false, 0}, {"abc", false, 0}, {"nan", false, 0}, {"1e99", false, 0}};
  for (const Case& c : cases) {
    float v = -1;
    EXPECT_EQ(HealthBarUpdater::ParseNumber(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace outpost::test
