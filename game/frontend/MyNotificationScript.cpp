/*
 * Schedules reminders through the device's local notification service along two separate paths.
 * When the app goes to the background, the configured list is walked once, each text gets its
 * emoji, and the result passes through a shared scheduling step that checks the delay and
 * registers a channel before sending. The daily reminder builds its own notification on a fixed
 * channel and consults neither the enabling switch nor the stored once-only flag. Both paths count
 * from the engine clock and use short delays when testing.
 */
#include "game/frontend/MyNotificationScript.h"

#include <cmath>
#include <cstdio>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/LocalNotifications.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

namespace {
// The app installs the service at start-up; without one the null service keeps the
// reminders (logged once) but never delivers them.
LocalNotifications* Service(Engine& engine) { return &engine.Get<LocalNotifications>(); }

void RegisterChannel(LocalNotifications& service, const std::string& id) {
  service.RegisterChannel({id, "Default Channel", 4, "Generic notifications"});
}
}  // namespace

void MyNotificationScript::OnCreate() {
  // The order must match the Simlies enum, because the enum value is the index: Medal is 5 and
  // picks the sixth entry, the trophy.
  SmiliesStr = {"😀", "😮", "👍", "🏎", "🤖", "🏆", "🐍", "🐝", "🏍", "🔫", "🛩", "😍", "🎁"};
  GameName = GetEngine().App().ProductName();
  Service(GetEngine());
}

void MyNotificationScript::OnApplicationPause(bool paused) {
  if (!paused || !triggerCustomNotification) return;
  SettingsStore& store = GetEngine().Store();
  if (store.GetInt("isFirstTime1") != 0) return;
  // Set before the loop, so a later pause schedules nothing again, even if an entry below was
  // rejected for its delay.
  store.SetInt("isFirstTime1", 1);
  for (const NotifParam& p : notification) {
    int smiley = static_cast<int>(p.smily);
    std::string text = p.notificationTxt;
    // The value comes from configured data, so it is checked before indexing; with 13 emoji, 12 is
    // the last one accepted.
    if (smiley >= 0 && smiley < static_cast<int>(SmiliesStr.size()))
      text += SmiliesStr[static_cast<size_t>(smiley)];
    else
      LogLine("MyNotificationScript.notification: smily " + std::to_string(smiley) + " has no emoji; text sent without one");
    TriggerNotifcation(p.titleTxt, text, p.hours, false);
  }
}

// Reminders with equal delays get the same id and so share a channel; %g drops trailing zeros, so
// 3.0 gives "3".
std::string MyNotificationScript::ChannelIdOf(double hours) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", hours);
  return buf;
}

void MyNotificationScript::TriggerNotifcation(const std::string& title, const std::string& Notiftext, double hours,
                                              bool repeatIt) {
  LocalNotifications* service = Service(GetEngine());
  if (!service) return;
  // A century at most: the fire time is the clock plus this many seconds, in 64 bits.
  if (!std::isfinite(hours) || hours < 0 || hours > 100.0 * 366 * 24) {
    LogLine("MyNotificationScript: reminder \"" + title + "\" has a delay of " + ChannelIdOf(hours) +
            " hours; not scheduled");
    return;
  }
  std::string channel = ChannelIdOf(hours);
  RegisterChannel(*service, channel);
  LocalNotification n;
  n.title = title;
  n.text = Notiftext;
  n.largeIcon = "icon_0";
  // In testing the configured hours are ignored; otherwise 2.5 hours becomes 9000 seconds. The
  // range check above keeps the rounding within 64 bits.
  double delay = inTesting ? 15.0 : hours * 3600.0;
  n.fireTime = GetEngine().Clock().Now() + static_cast<LocalSeconds>(std::llround(delay));
  if (repeatIt) n.repeatInterval = kRepeatSeconds;
  service->Send(n, channel);
}

void MyNotificationScript::TriggerNotficationDaily() {
  LocalNotifications* service = Service(GetEngine());
  if (!service) return;
  RegisterChannel(*service, "channel_id");
  LocalNotification n;
  n.title = GameName;
  n.text = repeatNotificationTxt;
  n.largeIcon = "icon_0";
  // The first one fires 10800 seconds from now, or 10 in testing; the repeat interval stays at
  // 86460 seconds in both cases.
  n.fireTime = GetEngine().Clock().Now() + (inTesting ? 10 : 3 * 3600);
  n.repeatInterval = kRepeatSeconds;
  service->Send(n, "channel_id");
}

void MyNotificationScript::CancelAll() {
  if (LocalNotifications* service = Service(GetEngine())) service->CancelAll();
}

void MyNotificationScript::Reflect(ClassBuilder<MyNotificationScript>& c) {
  c.Field("inTesting", &MyNotificationScript::inTesting);
  c.Field("triggerCustomNotification", &MyNotificationScript::triggerCustomNotification);
  c.State("SmiliesStr", &MyNotificationScript::SmiliesStr);
  c.State("GameName", &MyNotificationScript::GameName);
  c.Field("notification", &MyNotificationScript::notification);
  c.Field("repeatNotificationTxt", &MyNotificationScript::repeatNotificationTxt);
  c.Field("repeat", &MyNotificationScript::repeat);
  c.Op("TriggerNotficationDaily", &MyNotificationScript::TriggerNotficationDaily);
  c.Op("CancelAll", &MyNotificationScript::CancelAll);
}

}  // namespace outpost
