#pragma once
// The device's local notification service: channels, notifications with a fire time and an
// optional repeat interval, and cancel-all. Scheduled notifications are kept in the save
// folder (notifications.json beside save.db, replaced atomically on every change) so they
// outlive the run, and are delivered while the game runs: a log line always, and on the
// desktop build a message to the system's notification daemon when `notify-send` is there.
//
// Whoever creates an Engine (the app, a test) calls Install(engine) once; the service then
// checks for due notifications after each frame's updates, Of(engine) finds it, and the
// console's `get notifications` lists what is scheduled. It retires when the engine shuts down.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DeviceClock.h"
#include "platform/core/EngineSystem.h"

namespace outpost {

class Engine;

struct NotificationChannel {
  std::string id;
  std::string name;
  int importance = 3;  // 0 none .. 4 high, as phones rank them
  std::string description;
};

struct LocalNotification {
  int id = 0;                  // given by Send; 0 before
  std::string channelId;
  std::string title;
  std::string text;
  std::string largeIcon;
  LocalSeconds fireTime = 0;   // local civil seconds (DeviceClock)
  int64_t repeatInterval = 0;  // seconds; 0 fires once
};

class LocalNotifications : public EngineSystem {
 public:
  static constexpr const char* kServiceName = "notification service";

  // What a notification may hold, checked when it is sent and when the kept file is read:
  // ids 1..kMaxId, fire times within the years 1 to 9999 (what DeviceClock writes as four
  // digits), repeats up to ten years. Anything else is refused, so the delivery arithmetic
  // never overflows.
  static constexpr int kMaxId = 1'000'000'000;
  static constexpr LocalSeconds kEarliestFireTime = -62'135'596'800;  // 0001-01-01 00:00:00
  static constexpr LocalSeconds kLatestFireTime = 253'402'300'799;    // 9999-12-31 23:59:59
  static constexpr int64_t kMaxRepeatInterval = 10ll * 366 * 86400;

  // The kept file's contents. ReadKept parses a file's text: false (the reason in `error`)
  // when it is not a list this service wrote; an entry out of range is left out with a log
  // line, the rest is kept.
  struct Kept {
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
  };
  static bool ReadKept(const std::string& text, Kept& out, std::string& error);
  // The fire time that follows a delivery at `now` of a repeating notification: the first
  // one due after now, however many were missed.
  static LocalSeconds NextFireTime(const LocalNotification& n, LocalSeconds now);
  SystemId Id() const override { return SystemId::Notifications; }

  // Provided by InstallPlatformModules (found as engine.Get<LocalNotifications>()); reads the
  // notifications kept in the engine's save folder, if it has one.
  explicit LocalNotifications(Engine& engine);
  // `get notifications` and the console forms; once, at class registration.
  static void RegisterConsoleForms();
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  // Adds a channel or updates the one with the same id.
  void RegisterChannel(const NotificationChannel& channel);
  // Schedules `n` on `channelId`. Returns its id, or 0 (with a log line) when the channel is
  // not registered or the repeat interval is negative.
  int Send(LocalNotification n, const std::string& channelId);
  void CancelAll();

  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  // Still to fire, in the order they were sent.
  const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
  // Delivered in this run, oldest first.
  const std::vector<LocalNotification>& Delivered() const { return delivered_; }
  // One line per scheduled notification: id, fire time, repeat, channel, title, text.
  std::vector<std::string> Describe() const;
  // The file kept in the save folder; empty when the engine has none.
  const std::string& FilePath() const { return path_; }

  // Delivers what is due by the device clock.
  void AfterUpdate(Engine& engine) override;
  // The engine's persistent scene goes last, at its shutdown: the service retires then.
  void SceneUnloaded(Engine& engine, Scene& scene) override;

 private:
  void Load();
  void Save() const;
  void Deliver(const LocalNotification& n);

  Engine* engine_;  // nullptr once retired
  std::string path_;
  bool desktop_ = false;
  int nextId_ = 1;
  std::vector<NotificationChannel> channels_;
  std::vector<LocalNotification> scheduled_;
  std::vector<LocalNotification> delivered_;
};

}  // namespace outpost
