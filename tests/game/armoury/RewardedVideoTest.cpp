/*
 * Plays rewarded videos on the simulated ad service and checks what each kind of offer pays. An
 * offer asks the service for a video; the reward comes with the impression, about half a second
 * in, and the next video loads only after this one closes. Tests therefore wait for a ready video,
 * show it, and run frames past the impression before reading cash, labels and panels. Further
 * tests cover the console's ads switch, an offer destroyed while its video plays, the banners tied
 * to panels, and an engine with no ad service.
 */
#include <sstream>

#include "game/armoury/BannerCustomSmall.h"
#include "game/armoury/BigBanner1.h"
#include "game/armoury/BigBanner2.h"
#include "game/armoury/RewardedVideoOffer.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "tests/game/armoury/ArmouryFixture.h"

namespace outpost::test {
namespace {

// Stands in for the level's mission complete screen when the build has none yet.
class MissionRewardStandIn : public Component {
 public:
  int getRewardedAmount = 0;
  // The field is registered by name because the test sets it through the class registry and not
  // through this type.
  static void Reflect(ClassBuilder<MissionRewardStandIn>& c) { c.State("getRewardedAmount", &MissionRewardStandIn::getRewardedAmount); }
};

class RewardedVideo : public ArmouryScene {
 protected:
  void SetUp() override {
    ArmouryScene::SetUp();
    // Runs after the base set-up has registered the game's classes, so a real handler wins. The
    // check also keeps later tests in the same process from registering the name twice.
    if (!Registry::Get().Find("MissionCompleteHandler"))
      Registry::Get().Add<MissionRewardStandIn>("MissionCompleteHandler");
    Load();
  }
  AdsService& ads() { return *AdsService::Instance.Last(*engine); }
  void WaitForVideo() {
    // At most 600 frames, or 10 s. That covers a video just begun, which is closed after about 5.6
    // s, and the next load of about 2.1 s.
    for (int i = 0; i < 600 && !ads().videoReady; ++i) Frame();
    ASSERT_TRUE(ads().videoReady);
  }
  // An offer button inside a pop-up (pop-up / row / button), as the menus and levels have them.
  RewardedVideoOffer* Offer(int index, Entity** popupOut = nullptr) {
    Entity* popup = engine->Objects().CreateEntity("popup");
    Entity* row = engine->Objects().CreateEntity("row", popup);
    Entity* button = engine->Objects().CreateEntity("offer", row);
    // Inactive until Index and the texts are set, so the offer does not start half configured.
    button->SetActive(false);
    button->AddComponent<Button>();
    auto* offer = button->AddComponent<RewardedVideoOffer>();
    offer->Index = index;
    offer->coinsText.Reset(engine->Objects().CreateEntity("coins", popup)->AddComponent<Text>());
    offer->panelText.Reset(engine->Objects().CreateEntity("panel", popup)->AddComponent<Text>());
    button->SetActive(true);
    Frame();
    if (popupOut) *popupOut = popup;
    return offer;
  }
  // Calls the offer directly rather than pressing its button, so the button's state plays no part
  // here.
  void Watch(RewardedVideoOffer* offer) {
    WaitForVideo();
    offer->ShowRewardedVideo();
    Seconds(0.6);  // the impression comes half a second into the video
  }
};

TEST_F(RewardedVideo, ArmouryOfferPaysOnTheImpressionThenTheNextVideoLoads) {
  // The shop's offer pays 1000, so 250 becomes 1250 and stays there after the video closes.
  Store().SetInt("currentCash", 250);
  EXPECT_FALSE(ads().videoReady) << "the first video needs its load time";
  Seconds(2.1);
  ASSERT_TRUE(ads().videoReady);
  ASSERT_TRUE(Click(kShop + "/ShowRewardedVideo"));
  EXPECT_TRUE(ads().showing);
  EXPECT_EQ(Store().GetInt("currentCash"), 250) << "nothing before the impression";
  Seconds(0.6);
  EXPECT_EQ(ads().impressions, 1);
  EXPECT_EQ(Store().GetInt("currentCash"), 1250);
  EXPECT_EQ(Label(kShop + "/currentCash"), "1250");
  Seconds(5);
  EXPECT_FALSE(ads().showing) << "the video closed";
  Seconds(2.1);
  EXPECT_TRUE(ads().videoReady) << "closing loads the next one";
  EXPECT_EQ(Store().GetInt("currentCash"), 1250) << "one reward per impression";
}

// Short of cash, the armoury's dialog offers 500 for a video and closes once it has paid.
TEST_F(RewardedVideo, ShortOfCashTheDialogOffersAVideo) {
  // 300 short of the shotgun. The dialog's 500 makes 1700, enough for the second press on buy.
  Store().SetInt("currentCash", 1200);
  Click(kShop + "/inventory/OnWeaponClick(2)");  // the shotgun, 1500
  ASSERT_TRUE(Click(kShop + "/BtnBuy"));
  ASSERT_TRUE(Shown(kShop + "/dialog"));
  WaitForVideo();
  ASSERT_TRUE(Click(kShop + "/dialog/offer/ShowRewardedVideo"));
  Seconds(0.6);
  EXPECT_EQ(Store().GetInt("currentCash"), 1700);
  EXPECT_EQ(Label(kShop + "/currentCash"), "1700");
  EXPECT_FALSE(Shown(kShop + "/dialog")) << "the pop-up closes";
  ASSERT_TRUE(Click(kShop + "/BtnBuy"));
  EXPECT_EQ(Store().GetInt("isShotGun"), 1) << "enough now";
}

TEST_F(RewardedVideo, NoVideoReadyGrantsNothingAndAsksForOne) {
  Store().SetInt("currentCash", 0);
  ASSERT_TRUE(Click(kShop + "/ShowRewardedVideo"));  // pressed before the first load is done
  // Longer than the half second an impression needs, so a video started by the press would have
  // shown up in the count.
  Seconds(1);
  EXPECT_EQ(Store().GetInt("currentCash"), 0);
  EXPECT_EQ(ads().impressions, 0);
  EXPECT_TRUE(Logged("AdsService: no rewarded video is ready"));
}

TEST_F(RewardedVideo, AdsReadyOffFromTheConsoleMeansNoVideoAtAll) {
  std::ostringstream out;
  Console console(*engine, out);
  WaitForVideo();
  ASSERT_EQ(console.RunLine("ads ready off"), Console::kOk) << out.str();
  EXPECT_FALSE(ads().videoReady) << "a loaded video is withdrawn";
  Store().SetInt("currentCash", 0);
  ASSERT_EQ(console.RunLine("click inventorySelectionPanel/ShowRewardedVideo"), Console::kOk) << out.str();
  // Many times the usual load time, which shows that nothing is loading while ads are off.
  ASSERT_EQ(console.RunLine("wait 30"), Console::kOk);
  EXPECT_EQ(Store().GetInt("currentCash"), 0);
  EXPECT_FALSE(ads().videoReady);
  ASSERT_EQ(console.RunLine("ads ready on"), Console::kOk);
  ASSERT_EQ(console.RunLine("wait 2.1"), Console::kOk);
  EXPECT_TRUE(ads().videoReady);
  ASSERT_EQ(console.RunLine("click inventorySelectionPanel/ShowRewardedVideo"), Console::kOk);
  ASSERT_EQ(console.RunLine("wait 1"), Console::kOk);
  EXPECT_EQ(console.RunLine("expect pref currentCash == 1000"), Console::kOk) << out.str();
  // Just one impression in total: the click made while ads were off left nothing behind to be
  // played later.
  EXPECT_EQ(console.RunLine("expect get ads ~ \"impressions\": 1"), Console::kOk) << out.str();
  EXPECT_EQ(console.RunLine("ads ready maybe"), Console::kError);
}

TEST_F(RewardedVideo, RewardsByIndex) {
  Store().SetInt("currentCash", 100);
  Entity* popup = nullptr;
  RewardedVideoOffer* popupOffer = Offer(1, &popup);
  Watch(popupOffer);
  EXPECT_EQ(Store().GetInt("currentCash"), 600);
  EXPECT_EQ(popupOffer->coinsText->GetText(), "600");
  EXPECT_FALSE(popup->ActiveSelf()) << "the pop-up two levels up closes";

  // Double cash on the mission complete screen.
  const ClassInfo* mission = Registry::Get().Find("MissionCompleteHandler");
  Component* screen = engine->Objects().CreateEntity("MissionComplete")->AddComponent(*mission);
  CodecContext ctx;
  mission->FindField("getRewardedAmount")->set(*screen, Json(750), ctx);
  RewardedVideoOffer* twice = Offer(2);
  Entity* doublePanel = engine->Objects().CreateEntity("double");
  Entity* coinsPanel = engine->Objects().CreateEntity("coinsPanel");
  coinsPanel->SetActive(false);
  twice->doublePanel.Reset(doublePanel);
  twice->CoinsPanel.Reset(coinsPanel);
  Watch(twice);
  // The video adds the mission's 750 once more to the 600 from the first offer, while the labels
  // show the doubled reward, 2 x 750 = 1500.
  EXPECT_EQ(Store().GetInt("currentCash"), 600 + 750);
  EXPECT_EQ(twice->coinsText->GetText(), "1500");
  EXPECT_EQ(twice->panelText->GetText(), "1500");
  EXPECT_FALSE(doublePanel->ActiveSelf());
  EXPECT_TRUE(coinsPanel->ActiveSelf());
  EXPECT_FALSE(twice->GetComponent<Button>()->interactable);

  // Health in a level, on a paused game.
  Entity* player = engine->Objects().CreateEntity("Player");
  auto* health = player->AddComponent<PlayerDamageHandler>();
  health->SetHealth(30);
  RewardedVideoOffer* heal = Offer(3);
  heal->playerHandler.Reset(player);
  // With game time stopped, the video must still load, play and reach its impression, so the ad
  // service cannot depend on the time scale.
  engine->GetTime().timeScale = 0;
  Watch(heal);
  // The refill is 50 points on top of 30.
  EXPECT_FLOAT_EQ(health->CurrentHealth, 80);
  EXPECT_EQ(engine->GetTime().timeScale, 1) << "the game resumes";

  // A refill that comes after a fatal hit brings the player back for the framework too: the
  // next fatal hit is a death again.
  health->Damage(200);
  ASSERT_TRUE(health->IsDead());
  int deaths = 0;
  // Subscribed after the first death, so only a second one is counted. It would stay 0 if the
  // refill raised the number but left the player marked dead.
  health->OnDeath.Subscribe(heal, [&] { ++deaths; });
  RewardedVideoOffer* again = Offer(3);
  again->playerHandler.Reset(player);
  Watch(again);
  // Damage of 200 on 80 health leaves 0, not a debt of 120, so the 50 points give exactly 50.
  EXPECT_FLOAT_EQ(health->CurrentHealth, 50);
  health->Damage(200);
  EXPECT_EQ(deaths, 1);
}

TEST_F(RewardedVideo, TeamMatchRewardByMatchType) {
  struct Case {
    int tdm, gain;
    const char* shown;
  };
  // Type 5 lies outside 0 to 2: the video plays, but no cash is added and the label stays empty.
  for (Case c : {Case{0, 2000, "2000"}, Case{1, 4000, "4000"}, Case{2, 6000, "6000"}, Case{5, 0, ""}}) {
    // Set before Offer(), whose first frame copies the match type into the offer.
    UserStatsHolder::Instance.Last(*engine)->tdmID = c.tdm;
    Store().SetInt("currentCash", 10);
    RewardedVideoOffer* offer = Offer(4);
    EXPECT_EQ(offer->TDMID, c.tdm);
    Watch(offer);
    EXPECT_EQ(Store().GetInt("currentCash"), 10 + c.gain) << "match type " << c.tdm;
    EXPECT_EQ(offer->coinsText->GetText(), c.shown);
    Seconds(5);  // let the video close so the next one loads
  }
  EXPECT_TRUE(Logged("RewardedVideoOffer: TDMID 5 is no match type 0 to 2"));
}

TEST_F(RewardedVideo, AnOfferGoneBeforeTheImpressionIsNotCalled) {
  Store().SetInt("currentCash", 0);
  RewardedVideoOffer* offer = Offer(0);
  WaitForVideo();
  offer->ShowRewardedVideo();
  // Destroyed between the start of the video and its impression. The impression still counts, but
  // the reward has no offer left to run on.
  engine->Objects().Destroy(offer->GetEntity());
  Seconds(1);
  EXPECT_EQ(ads().impressions, 1);
  EXPECT_EQ(Store().GetInt("currentCash"), 0);
}

TEST_F(RewardedVideo, BannersFollowTheirPanels) {
  // The armoury carries the small banner, the calendar the big one, the character screen hides it.
  EXPECT_TRUE(ads().smallBannerShown);
  // The banner flags are read straight after each SetActive, with no frame between, so the switch
  // must happen during activation itself.
  At(kShop)->SetActive(false);
  EXPECT_FALSE(ads().smallBannerShown);
  At(kDaily)->SetActive(true);
  EXPECT_TRUE(ads().bigBannerShown);
  // The calendar stays active underneath, so the big banner goes because the character screen
  // opened, not because its own panel closed.
  At(kChars)->SetActive(true);
  EXPECT_FALSE(ads().bigBannerShown);
  At(kChars)->SetActive(false);
  At(kDaily)->SetActive(false);
  EXPECT_FALSE(ads().bigBannerShown);
}

TEST(RewardedVideoWithoutService, OffersAndBannersDoNothing) {
  RegisterGameClasses();
  // No platform modules are installed, so the banners and the offer find no ad service.
  Engine engine;
  Entity* e = engine.Objects().CreateEntity("panel");
  e->AddComponent<BannerCustomSmall>();
  e->AddComponent<BigBanner1>();
  e->AddComponent<BigBanner2>();
  auto* offer = e->AddComponent<RewardedVideoOffer>();
  engine.RunFrame(1.0 / 60);
  offer->ShowRewardedVideo();
  // Deactivating the panel takes the banners through their switch-off path as well, again without
  // a service.
  e->SetActive(false);
  EXPECT_EQ(engine.Store().GetInt("currentCash"), 0);
}

}  // namespace
}  // namespace outpost::test
