// The profile screen, the statistics screen and the avatar shown in the menu.
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "tests/game/frontend/FrontEndFixture.h"

#include "platform/ui/InputField.h"

namespace outpost::test {
namespace {

using Profile = FrontEndTest;

// Each entry is looked up as "statistics/" plus the name, so the spelling must match the scene's
// object names exactly, odd ones such as "dobuleKillsText" included. "headshotText" and
// "headshotsText" are two separate labels.
const char* const kStatLabels[] = {"totalKillText", "bossKillText",    "headshotText",    "battlesText",
                                   "winText",       "lostText",        "drawText",        "killsText",
                                   "deathText",     "dobuleKillsText", "tripleKillsText", "quardoKillsText",
                                   "pentaKillsText", "headshotsText"};

TEST_F(Profile, FreshRecordShowsFourteenZeros) {
  OpenMenuFresh();
  Click("BtnProfile");
  for (const char* label : kStatLabels) EXPECT_EQ(Label("statistics/" + std::string(label)), "0") << label;
}

// The first visit leaves the labels at zero, and the store changes only while the screen is
// closed. Labels filled just once would therefore still read "0" on the second visit.
// "bossKillText" has no value written and shows that the others do not spill over.
TEST_F(Profile, StatisticsAreReadEachTimeTheScreenOpens) {
  OpenMenuFresh();
  Click("BtnProfile");
  Click("Canvas/BtnOnBack");
  Store().SetInt("TotalKill", 12);
  Store().SetInt("TotalDobuleKills", 3);
  Store().SetInt("TDMHeadshots", 41);
  Click("BtnProfile");
  EXPECT_EQ(Label("statistics/totalKillText"), "12");
  EXPECT_EQ(Label("statistics/dobuleKillsText"), "3");
  EXPECT_EQ(Label("statistics/headshotsText"), "41");
  EXPECT_EQ(Label("statistics/bossKillText"), "0");
}

TEST_F(Profile, EmptyNameBecomesAGeneratedPlayerName) {
  OpenMenuFresh();
  Click("BtnProfile");
  Click("BtnEditProfile");
  Click("Create");
  std::string stored = Store().GetString("Name");
  // rfind with position 0 matches only at the start, so this is a prefix test. It has to be an
  // ASSERT: substr(6) below throws on a name shorter than six characters, and stoll throws when no
  // digits follow.
  ASSERT_EQ(stored.rfind("Player", 0), 0u) << stored;
  long long number = std::stoll(stored.substr(6));
  // The accepted numbers run from 97 to 900055, the upper bound being exclusive: "Player97" passes
  // and "Player900056" does not.
  EXPECT_GE(number, 97);
  EXPECT_LT(number, 900056);
  EXPECT_EQ(Get("playerProfile/input").GetComponent<InputField>()->text, stored);
  EXPECT_EQ(Label("mmPanel/name"), stored) << "the menu shows the new name";
  EXPECT_FALSE(Active("playerProfile"));
}

TEST_F(Profile, TypedNameAndChosenAvatarAreStoredAndShown) {
  OpenMenuFresh();
  Click("BtnProfile");
  Click("BtnEditProfile");
  // A pick moves the marker and the large picture at once, but "Avatar" stays as it was until
  // Create is clicked.
  Click("AvatarClick(2)");
  EXPECT_TRUE(Active("AvatarClick(2)/selected"));
  EXPECT_FALSE(Active("AvatarClick(0)/selected"));
  EXPECT_EQ(Sprite("playerProfile/mainSprite"), "avatar_2");
  EXPECT_EQ(Store().GetInt("Avatar"), 0) << "nothing stored before Create";
  Get("playerProfile/input").GetComponent<InputField>()->SetText("Ghost");
  Click("Create");
  EXPECT_EQ(Store().GetString("Name"), "Ghost");
  EXPECT_EQ(Store().GetInt("Avatar"), 2);
  Click("Canvas/BtnOnBack");  // the profile screen refreshes the menu's name and avatar
  EXPECT_EQ(Label("mmPanel/name"), "Ghost");
  EXPECT_EQ(Sprite("mmPanel/avatarImage"), "avatar_2");

  // A new visit: the editor opens on the stored avatar, and CREATE without another pick keeps
  // the one it shows selected.
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu"));
  EXPECT_EQ(Sprite("mmPanel/avatarImage"), "avatar_2");
  Click("BtnProfile");
  Click("BtnEditProfile");
  Frame();
  EXPECT_EQ(Sprite("playerProfile/mainSprite"), "avatar_2") << "the stored avatar is shown";
  EXPECT_TRUE(Active("AvatarClick(2)/selected"));
  // No picture is clicked on this visit, so an editor that began from index 0 instead of the
  // stored 2 would overwrite the choice here.
  Click("Create");
  EXPECT_EQ(Store().GetInt("Avatar"), 2);
  Click("Canvas/BtnOnBack");
  EXPECT_EQ(Sprite("mmPanel/avatarImage"), "avatar_2");

  // A pick made and confirmed later is the one kept.
  Click("BtnProfile");
  Click("BtnEditProfile");
  Click("AvatarClick(3)");
  Click("Create");
  EXPECT_EQ(Store().GetInt("Avatar"), 3);
}

TEST_F(Profile, StoredAvatarOutsideThePicturesIsSkipped) {
  OpenMenuFresh();
  // Four pictures give the valid indexes 0 to 3. The value is written after the menu has opened,
  // so the scene is loaded again to make the menu read it.
  Store().SetInt("Avatar", 9);
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu"));
  EXPECT_TRUE(Logged("MainMenuManager.avatarImage: stored \"Avatar\" 9 is outside 4 avatar pictures"));
  EXPECT_EQ(Sprite("mmPanel/avatarImage"), "avatar_0");
  Click("BtnProfile");
  Click("BtnEditProfile");
  Frame();
  EXPECT_TRUE(Logged("PlayerProfile.avatarImg: stored \"Avatar\" 9 is outside 4 pictures"));
  // The other end of the range, changed while the editor is open. The last check leaves out the
  // component's name, so the line may come from whichever reader meets -1 on the way back to the
  // menu.
  Store().SetInt("Avatar", -1);
  Click("BtnCloseProfile");
  Click("Canvas/BtnOnBack");
  EXPECT_TRUE(Logged("stored \"Avatar\" -1 is outside"));
}

}  // namespace
}  // namespace outpost::test
