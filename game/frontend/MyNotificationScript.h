#pragma once
// Reminder notifications through the device's local notification service: the configured
// one-time reminders are scheduled once per installation, the first time the game goes to
// the background. A daily repeating reminder and cancel-all are there for buttons.
#include <string>
#include <vector>

#include "game/frontend/NotifParam.h"
#include "platform/core/Registry.h"

namespace outpost {

class MyNotificationScript : public Component {
 public:
  // Fills SmiliesStr and reads the product name.
  void OnCreate() override;
  // Going to the background schedules the one-time reminders, once per installation.
  void OnApplicationPause(bool paused) override;

  bool inTesting = false;                  // reminders fire after seconds instead of hours
  bool triggerCustomNotification = false;  // enables the one-time reminders
  std::vector<std::string> SmiliesStr;     // emoji per Simlies value, filled on creation
  std::string GameName;                    // product name; title of the daily reminder
  std::vector<NotifParam> notification;    // the one-time reminders, in order
  std::string repeatNotificationTxt;       // text of the daily reminder
  bool repeat = false;                     // configured; no behaviour

  static constexpr int64_t kRepeatSeconds = 24 * 3600 + 60;  // a day and a minute

  // Schedules one notification `hours` from now (15 s when testing) on the channel named
  // after `hours`; repeating every kRepeatSeconds when `repeat`.
  void TriggerNotifcation(const std::string& title, const std::string& Notiftext, double hours, bool repeat);
  void TriggerNotficationDaily();
  void CancelAll();

  // The channel id of a reminder: its delay in decimal, "24" or "2.5".
  static std::string ChannelIdOf(double hours);

  static void Reflect(ClassBuilder<MyNotificationScript>& c);
};

}  // namespace outpost
