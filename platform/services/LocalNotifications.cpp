#include "platform/services/LocalNotifications.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

extern char** environ;

namespace outpost {

namespace {

constexpr const char* kFileName = "notifications.json";

}  // namespace

void LocalNotifications::RegisterConsoleForms() {
  // `get notifications`: every scheduled notification, one item each, in the order sent.
  Console::RegisterGet("notifications", [](Console& console, std::string_view) {
    LocalNotifications* service = console.GetEngine().Find<LocalNotifications>();
    if (!service) throw ConsoleError("no local notification service in this run");
    nlohmann::json list = nlohmann::json::array();
    for (const auto& line : service->Describe()) list.push_back(line);
    return ConsoleReading::Of("notifications", list);
  });
}

LocalNotifications::LocalNotifications(Engine& engine) : engine_(&engine) {
  desktop_ = !engine.Config().headless;
  if (!engine.Config().dataDir.empty()) path_ = (std::filesystem::path(engine.Config().dataDir) / kFileName).string();
  Load();
}

void LocalNotifications::SceneUnloaded(Engine& engine, Scene& scene) {
  if (!engine_ || &scene != &engine.Scenes().PersistentScene()) return;
  engine_ = nullptr;  // the engine is shutting down: nothing more is delivered
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  for (auto& c : channels_)
    if (c.id == channel.id) {
      c = channel;
      Save();
      return;
    }
  channels_.push_back(channel);
  Save();
}

int LocalNotifications::Send(LocalNotification n, const std::string& channelId) {
  bool known = std::any_of(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == channelId; });
  if (!known) {
    LogLine("LocalNotifications: no channel \"" + channelId + "\"; notification \"" + n.title + "\" not scheduled");
    return 0;
  }
  if (n.repeatInterval < 0) {
    LogLine("LocalNotifications: negative repeat interval " + std::to_string(n.repeatInterval) + " for \"" + n.title +
            "\"; not scheduled");
    return 0;
  }
  n.channelId = channelId;
  n.id = nextId_++;
  LogLine("LocalNotifications: scheduled #" + std::to_string(n.id) + " \"" + n.title + "\" at " +
          DeviceClock::Format(n.fireTime) + (n.repeatInterval > 0 ? " every " + std::to_string(n.repeatInterval) + " s" : ""));
  scheduled_.push_back(std::move(n));
  Save();
  return scheduled_.back().id;
}

void LocalNotifications::CancelAll() {
  if (!scheduled_.empty())
    LogLine("LocalNotifications: cancelled " + std::to_string(scheduled_.size()) + " notification(s)");
  scheduled_.clear();
  Save();
}

std::vector<std::string> LocalNotifications::Describe() const {
  std::vector<std::string> out;
  for (const auto& n : scheduled_) {
    // Appended piece by piece: "literal" + std::string trips a false g++ 12 -Wrestrict.
    std::string line = "#";
    line += std::to_string(n.id);
    line += ' ';
    line += DeviceClock::Format(n.fireTime);
    line += " repeat=";
    line += std::to_string(n.repeatInterval);
    line += " channel=";
    line += nlohmann::json(n.channelId).dump();
    line += " title=";
    line += nlohmann::json(n.title).dump();
    line += " text=";
    line += nlohmann::json(n.text).dump();
    out.push_back(std::move(line));
  }
  return out;
}

void LocalNotifications::AfterUpdate(Engine& engine) {
  if (!engine_ || scheduled_.empty()) return;
  LocalSeconds now = engine.Clock().Now();
  bool changed = false;
  for (size_t i = 0; i < scheduled_.size();) {
    LocalNotification& n = scheduled_[i];
    if (n.fireTime > now) {
      ++i;
      continue;
    }
    Deliver(n);
    changed = true;
    if (n.repeatInterval > 0) {
      // One delivery however late the game comes back; the next one is the first one due
      // after now, as a phone shows a missed repeating reminder once.
      int64_t missed = (now - n.fireTime) / n.repeatInterval + 1;
      n.fireTime += missed * n.repeatInterval;
      ++i;
    } else {
      scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (changed) Save();
}

void LocalNotifications::Deliver(const LocalNotification& n) {
  LogLine("LocalNotifications: delivered #" + std::to_string(n.id) + " [" + n.channelId + "] " + n.title + ": " + n.text);
  delivered_.push_back(n);
  if (!desktop_) return;
  // Title and body are plain arguments of notify-send: no shell ever sees them.
  std::string title = n.title, text = n.text;
  char prog[] = "notify-send";
  char* argv[] = {prog, title.data(), text.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
    desktop_ = false;  // no daemon client on this machine: log lines only from now on
    return;
  }
  waitpid(pid, nullptr, WNOHANG);
}

void LocalNotifications::Load() {
  if (path_.empty()) return;
  std::ifstream in(path_);
  if (!in) return;
  nlohmann::json j;
  try {
    in >> j;
    for (const auto& c : j.at("channels"))
      channels_.push_back({c.at("id").get<std::string>(), c.value("name", ""), c.value("importance", 3),
                           c.value("description", "")});
    for (const auto& s : j.at("scheduled")) {
      LocalNotification n;
      n.id = s.at("id").get<int>();
      n.channelId = s.at("channel").get<std::string>();
      n.title = s.value("title", "");
      n.text = s.value("text", "");
      n.largeIcon = s.value("largeIcon", "");
      n.fireTime = s.at("fireTime").get<int64_t>();
      n.repeatInterval = s.value("repeatInterval", int64_t{0});
      nextId_ = std::max(nextId_, n.id + 1);
      scheduled_.push_back(std::move(n));
    }
    nextId_ = std::max(nextId_, j.value("nextId", 1));
  } catch (const std::exception& e) {
    // A damaged file only loses reminders: start empty and keep the bad copy for a look.
    LogLine("LocalNotifications: " + path_ + " is unreadable (" + e.what() + "); starting with no notifications");
    channels_.clear();
    scheduled_.clear();
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".bad", ec);
  }
}

void LocalNotifications::Save() const {
  if (path_.empty()) return;
  nlohmann::json j;
  j["nextId"] = nextId_;
  j["channels"] = nlohmann::json::array();
  for (const auto& c : channels_)
    j["channels"].push_back({{"id", c.id}, {"name", c.name}, {"importance", c.importance}, {"description", c.description}});
  j["scheduled"] = nlohmann::json::array();
  for (const auto& n : scheduled_)
    j["scheduled"].push_back({{"id", n.id},
                              {"channel", n.channelId},
                              {"title", n.title},
                              {"text", n.text},
                              {"largeIcon", n.largeIcon},
                              {"fireTime", n.fireTime},
                              {"fireTimeText", DeviceClock::Format(n.fireTime)},
                              {"repeatInterval", n.repeatInterval}});
  // Written beside the real file, flushed to disk, then renamed over it: a crash leaves the
  // old list or the new one, never half of one.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  std::string tmp = path_ + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    LogLine("LocalNotifications: cannot write " + tmp);
    return;
  }
  std::string text = j.dump(2);
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(::fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    LogLine("LocalNotifications: writing " + tmp + " failed; the kept list is unchanged");
    std::filesystem::remove(tmp, ec);
    return;
  }
  std::filesystem::rename(tmp, path_, ec);
  if (ec) LogLine("LocalNotifications: cannot replace " + path_ + ": " + ec.message());
}

}  // namespace outpost
