// Reminder notifications: scheduled once at the first pause, kept in the save folder,
// delivered by the device clock.
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "tests/game/frontend/FrontEndFixture.h"

#include <fstream>

#include "game/frontend/MyNotificationScript.h"

namespace outpost::test {
namespace {

using Notifications = FrontEndTest;

// The component is dereferenced without a null check, so a scene that holds one must be loaded
// before this is called.
MyNotificationScript& Script(Engine& engine) { return *engine.Objects().FindComponent<MyNotificationScript>(); }

// The once-only rule is tried at three distances: a first pause, a second pause in the same visit,
// and a pause after the menu has been loaded again. The stored isFirstTime1 is the mark left by
// the first.
TEST_F(Notifications, FirstPauseSchedulesTheRemindersOnce) {
  OpenMenuFresh();
  auto& service = *engine->Find<LocalNotifications>();
  engine->SetApplicationPaused(false);
  EXPECT_TRUE(service.Scheduled().empty()) << "resuming schedules nothing";

  engine->SetApplicationPaused(true);
  ASSERT_EQ(service.Scheduled().size(), 3u);
  EXPECT_EQ(Store().GetInt("isFirstTime1"), 1);
  const LocalNotification& first = service.Scheduled()[0];
  EXPECT_EQ(first.title, "Your squad is waiting");
  EXPECT_EQ(first.text, "The outpost needs you back, soldier! 🔫") << "the text ends with its smiley";
  // The channel id is the delay in hours written as text, so a 24-hour reminder goes to channel
  // "24". Three reminders with three channels therefore have three different delays.
  EXPECT_EQ(first.channelId, "24");
  EXPECT_EQ(first.largeIcon, "icon_0");
  EXPECT_EQ(first.repeatInterval, 0);
  // Delays are given in hours and due times are kept in seconds: 24 * 3600 = 86400 after the
  // moment of the pause. A repeatInterval of 0 marks a reminder that does not come back.
  EXPECT_EQ(first.fireTime, engine->Clock().Now() + 24 * 3600);
  EXPECT_EQ(service.Scheduled()[1].text, "Your daily reward is ready to claim 🎁");
  ASSERT_EQ(service.Channels().size(), 3u);
  EXPECT_EQ(service.Channels()[0].name, "Default Channel");
  EXPECT_EQ(service.Channels()[0].importance, 4);
  EXPECT_EQ(service.Channels()[0].description, "Generic notifications");

  engine->SetApplicationPaused(false);
  engine->SetApplicationPaused(true);
  EXPECT_EQ(service.Scheduled().size(), 3u);
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu"));
  engine->SetApplicationPaused(true);
  EXPECT_EQ(service.Scheduled().size(), 3u) << "once per installation";
}

// The channel is found by its delay, not by title or text: both 2.5-hour reminders land in "2.5",
// due 2.5 * 3600 = 9000 seconds from now.
TEST_F(Notifications, RemindersSharingADelayShareAChannel) {
  OpenMenuFresh();
  auto& script = Script(*engine);
  script.TriggerNotifcation("a", "one", 2.5, false);
  script.TriggerNotifcation("b", "two", 2.5, false);
  auto& service = *engine->Find<LocalNotifications>();
  ASSERT_EQ(service.Scheduled().size(), 2u);
  EXPECT_EQ(service.Channels().size(), 1u);
  EXPECT_EQ(service.Scheduled()[0].channelId, "2.5");
  EXPECT_EQ(service.Scheduled()[1].channelId, "2.5");
  EXPECT_EQ(service.Scheduled()[0].fireTime, engine->Clock().Now() + 9000);

  // Testing mode shortens only the wait, from 24 hours to 15 seconds. The repeat keeps its full
  // length of 86400 + 60 = 86460 seconds.
  script.inTesting = true;
  script.TriggerNotifcation("c", "three", 24, true);
  EXPECT_EQ(service.Scheduled()[2].fireTime, engine->Clock().Now() + 15);
  EXPECT_EQ(service.Scheduled()[2].repeatInterval, 24 * 3600 + 60);

  // inTesting is still on here, so a negative delay is refused even though testing would have
  // replaced the wait with 15 seconds.
  script.TriggerNotifcation("bad", "never", -3, false);
  EXPECT_EQ(service.Scheduled().size(), 3u);
  EXPECT_TRUE(Logged("has a delay of -3 hours; not scheduled"));
}

TEST_F(Notifications, DailyReminderRepeatsAndCancelAllEmptiesTheList) {
  OpenMenuFresh();
  auto& script = Script(*engine);
  auto& service = *engine->Find<LocalNotifications>();
  script.TriggerNotficationDaily();
  ASSERT_EQ(service.Scheduled().size(), 1u);
  const LocalNotification& daily = service.Scheduled()[0];
  EXPECT_EQ(daily.title, "Outpost Strike");
  EXPECT_EQ(daily.text, "Fresh missions are waiting at the outpost.");
  EXPECT_EQ(daily.channelId, "channel_id");
  EXPECT_EQ(daily.fireTime, engine->Clock().Now() + 3 * 3600);

  // Three hours later it fires and stays for tomorrow, a day and a minute on.
  LocalSeconds fire = daily.fireTime;
  // The due time was copied out beforehand because delivering a repeating entry moves its fireTime
  // on. Shifting the clock delivers nothing by itself; the next frame does.
  engine->Clock().Shift(3 * 3600);
  Frame();
  ASSERT_EQ(service.Delivered().size(), 1u);
  EXPECT_TRUE(Logged("LocalNotifications: delivered #1 [channel_id] Outpost Strike: Fresh missions"));
  ASSERT_EQ(service.Scheduled().size(), 1u);
  EXPECT_EQ(service.Scheduled()[0].fireTime, fire + 86460);

  // Away for three days: one delivery, and the next one still in the future.
  engine->Clock().Shift(3 * 86400);
  Frame();
  // With the first delivery at F, the clock now stands at F + 259200. The due times F + 86460 and
  // F + 172920 have both passed but give one delivery between them, which makes two in total. The
  // next step of the interval, F + 259380, is 180 seconds ahead.
  EXPECT_EQ(service.Delivered().size(), 2u);
  EXPECT_GT(service.Scheduled()[0].fireTime, engine->Clock().Now());

  script.CancelAll();
  EXPECT_TRUE(service.Scheduled().empty());
  // Two days is longer than the 86460-second repeat, so an entry that survived the cancel would
  // show up as a third delivery.
  engine->Clock().Shift(2 * 86400);
  Frame();
  EXPECT_EQ(service.Delivered().size(), 2u);
}

TEST_F(Notifications, OneTimeReminderFiresOnceWhenDue) {
  OpenMenuFresh();
  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  auto& service = *engine->Find<LocalNotifications>();
  // This stops at 86399 seconds, one short of the delay; the single second added afterwards shows
  // that a reminder is due at its exact time, not only past it.
  engine->Clock().Shift(24 * 3600 - 1);
  Frame();
  EXPECT_TRUE(service.Delivered().empty()) << "not a second early";
  engine->Clock().Shift(1);
  Frame();
  ASSERT_EQ(service.Delivered().size(), 1u);
  EXPECT_EQ(service.Delivered()[0].title, "Your squad is waiting");
  // A one-time entry leaves the list once delivered, and the two with longer delays stay.
  EXPECT_EQ(service.Scheduled().size(), 2u);
}

TEST_F(Notifications, ScheduledNotificationsOutliveTheRun) {
  // The save folder is chosen before the menu opens, so that both the store and the notification
  // list have somewhere to outlast this run.
  UseSaveFolder();
  OpenMenuFresh();
  engine->SetApplicationPaused(true);
  std::string path = engine->Find<LocalNotifications>()->FilePath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(std::filesystem::exists(path));
  // No temporary file may be left beside the finished one after a save.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  Start();  // the next launch
  auto& service = *engine->Find<LocalNotifications>();
  // No menu has been loaded in this run yet, so these three can only have come from the file.
  ASSERT_EQ(service.Scheduled().size(), 3u);
  EXPECT_EQ(service.Scheduled()[2].text, "Can you beat your best kill streak? 🏆");
  EXPECT_EQ(service.Channels().size(), 3u);
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Consent"));  // accepted last time: straight on
  Frame();
  ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), "MainMenu");
  engine->SetApplicationPaused(true);
  EXPECT_EQ(service.Scheduled().size(), 3u) << "the record remembers they were scheduled";
  // The last id is copied before the new reminder is added, since back() then refers to the new
  // entry. Continuing from the kept ids stops a new reminder from sharing one with an older entry.
  int before = service.Scheduled().back().id;
  Script(*engine).TriggerNotifcation("x", "y", 1, false);
  EXPECT_GT(service.Scheduled().back().id, before) << "ids go on from the kept ones";
}

TEST_F(Notifications, DamagedFileStartsEmptyAndIsKeptAside) {
  UseSaveFolder();
  std::filesystem::create_directories(dataDir);
  // The JSON breaks off inside its first entry. It has to be on disk before Start(), because the
  // service reads its file as the run begins.
  std::ofstream(std::filesystem::path(dataDir) / "notifications.json") << "{\"scheduled\": [ {\"id\": ";
  Start();
  auto& service = *engine->Find<LocalNotifications>();
  EXPECT_TRUE(service.Scheduled().empty());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dataDir) / "notifications.json.bad"));
  EXPECT_TRUE(Logged("is unreadable"));
}

TEST_F(Notifications, UnknownChannelIsRefused) {
  auto& service = *engine->Find<LocalNotifications>();
  LocalNotification n;
  n.title = "t";
  // Send returns 0 when it refuses, so 0 cannot be used as the id of a scheduled notification.
  EXPECT_EQ(service.Send(n, "nowhere"), 0);
  EXPECT_TRUE(service.Scheduled().empty());
  EXPECT_TRUE(Logged("no channel \"nowhere\""));
}

TEST_F(Notifications, AMenuInAnEngineWithoutTheServiceKeepsItsRemindersInTheStandIn) {
  // The old engine is destroyed before the new one is built; assignment alone would have both
  // alive for a moment.
  engine.reset();
  engine = std::make_unique<Engine>();  // no platform modules: the service is not there
  // The sections the menu's scene carries, which the audio and animation modules would allow.
  engine->Scenes().AllowSection("audioClips");
  engine->Scenes().AllowSection("animatorControllers");
  ASSERT_EQ(engine->Find<LocalNotifications>(), nullptr);
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu")) << engine->Scenes().LastLoadError();
  engine->SetApplicationPaused(true);
  EXPECT_EQ(engine->Find<LocalNotifications>(), nullptr) << "nothing was installed behind the app's back";
  EXPECT_EQ(engine->Get<LocalNotifications>().Scheduled().size(), 3u) << "the reminders are kept, not dropped";
  EXPECT_TRUE(Logged("no notification service is installed")) << "and the missing install is said";
}

}  // namespace
}  // namespace outpost::test
