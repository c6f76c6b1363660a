/*
 * Runs a list of timed notifications in memory and mirrors it to a JSON file. The constructor
 * works out the file path and loads the kept list through ReadKept. After that RegisterChannel,
 * Send, CancelAll and a delivering AfterUpdate change the vectors first and then rewrite the file
 * through Save. AfterUpdate hands due entries to Deliver, then either moves them on with
 * NextFireTime or drops them. A channel has to be registered before Send accepts its id, and a
 * null engine_ stops delivery for good.
 */
#include "platform/services/LocalNotifications.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/console/Console.h"
#include "platform/core/ChildProcess.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace outpost {

namespace {

constexpr const char* kFileName = "notifications.json";

}  // namespace

// The lambda captures nothing and looks the service up in the console's engine on each call, so
// one registration serves whichever engine the console belongs to.
void LocalNotifications::RegisterConsoleForms() {
  // `get notifications`: every scheduled notification, one item each, in the order sent.
  Console::RegisterGet("notifications", [](Console& console, std::string_view) {
    LocalNotifications* service = console.GetEngine().Find<LocalNotifications>();
    if (!service) throw ConsoleError("no local notification service in this run");
    // Starting from an explicit array makes an empty schedule read as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& line : service->Describe()) list.push_back(line);
    return ConsoleReading::Of("notifications", list);
  });
}

// path_ has to be set before Load, which does nothing when it is empty. Without a data folder the
// service works in memory only, since Save returns early on the same test.
LocalNotifications::LocalNotifications(Engine& engine) : engine_(&engine) {
  desktop_ = !engine.Config().headless;
  if (!engine.Config().dataDir.empty()) path_ = (std::filesystem::path(engine.Config().dataDir) / kFileName).string();
  Load();
}

// Scenes are compared by address, so unloading an ordinary scene changes nothing. Clearing engine_
// is what makes later AfterUpdate calls return at once; the scheduled entries stay in memory and
// in the file for the next run.
void LocalNotifications::SceneUnloaded(Engine& engine, Scene& scene) {
  if (!engine_ || &scene != &engine.Scenes().PersistentScene()) return;
  engine_ = nullptr;  // the engine is shutting down: nothing more is delivered
}

// An update replaces the channel in place, so its position in the list stays the same. Scheduled
// notifications hold just the channel id and need no change.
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

// Every check comes before the id is taken, so a refused notification uses up no id and causes no
// save. Any id or channelId the caller put in n is overwritten. A fire time already in the past is
// accepted and is delivered at the next AfterUpdate.
int LocalNotifications::Send(LocalNotification n, const std::string& channelId) {
  bool known = std::any_of(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == channelId; });
  if (!known) {
    LogLine("LocalNotifications: no channel \"" + channelId + "\"; notification \"" + n.title + "\" not scheduled");
    return 0;
  }
  if (n.repeatInterval < 0 || n.repeatInterval > kMaxRepeatInterval) {
    LogLine("LocalNotifications: repeat interval " + std::to_string(n.repeatInterval) + " s for \"" + n.title +
            "\" is not 0 to ten years; not scheduled");
    return 0;
  }
  if (n.fireTime < kEarliestFireTime || n.fireTime > kLatestFireTime) {
    LogLine("LocalNotifications: fire time " + std::to_string(n.fireTime) + " for \"" + n.title +
            "\" is not within the years 1 to 9999; not scheduled");
    return 0;
  }
  // nextId_ may come to rest at kMaxId + 1, which means that all ids are used up; that value still
  // fits an int.
  if (nextId_ > kMaxId) {
    LogLine("LocalNotifications: no notification id left for \"" + n.title + "\"; not scheduled");
    return 0;
  }
  n.channelId = channelId;
  n.id = nextId_++;
  LogLine("LocalNotifications: scheduled #" + std::to_string(n.id) + " \"" + n.title + "\" at " +
          DeviceClock::Format(n.fireTime) + (n.repeatInterval > 0 ? " every " + std::to_string(n.repeatInterval) + " s" : ""));
  // n is moved from here, so the log line above has to come first and the id is returned from the
  // stored element.
  scheduled_.push_back(std::move(n));
  Save();
  return scheduled_.back().id;
}

// Channels, the delivered list and nextId_ are left alone, so ids of cancelled notifications are
// not handed out again.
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
    // dump() quotes and escapes the string, so a quote or line break inside it cannot split the
    // line or blur where a field ends. The title and text below get the same treatment.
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
  // The clock is read once, so all entries in this pass are judged against the same moment.
  LocalSeconds now = engine.Clock().Now();
  bool changed = false;
  for (size_t i = 0; i < scheduled_.size();) {
    LocalNotification& n = scheduled_[i];
    if (n.fireTime > now) {
      ++i;
      continue;
    }
    // Delivery comes before rescheduling so that the copy put in delivered_ carries the fire time
    // that was due, not the next one.
    Deliver(n);
    changed = true;
    if (n.repeatInterval > 0) {
      // One delivery however late the game comes back; the next one is the first one due
      // after now, as a phone shows a missed repeating reminder once.
      n.fireTime = NextFireTime(n, now);
      ++i;
    } else {
      // Erasing shifts the following entry into slot i, so i is not advanced here. The reference n
      // is no longer valid after this. Erasing in place also keeps the rest in the order sent.
      scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // One write covers the whole pass, however many entries fired. It follows the deliveries, so a
  // crash in between makes them fire again in the next run rather than get lost.
  if (changed) Save();
}

// The log line and the delivered_ entry are made in headless runs too; delivered_ is not written
// to the file.
void LocalNotifications::Deliver(const LocalNotification& n) {
  LogLine("LocalNotifications: delivered #" + std::to_string(n.id) + " [" + n.channelId + "] " + n.title + ": " + n.text);
  delivered_.push_back(n);
  if (!desktop_) return;
  // Title and body are plain arguments of notify-send, after "--" so that a text starting
  // with '-' is shown rather than read as an option; no shell ever sees them.
  std::string error;
  if (!StartDetached({"notify-send", "--", n.title, n.text}, error)) {
    LogLine("LocalNotifications: " + error + "; log lines only from now on");
    desktop_ = false;  // no daemon client on this machine
  }
}

// Works on its arguments alone, so Load can drop the result without touching the service. A wrong
// overall structure fails before anything is added to out; a bad single entry is just skipped.
bool LocalNotifications::ReadKept(const std::string& text, Kept& out, std::string& error) {
  out = Kept{};
  // With exceptions turned off, broken JSON gives a discarded value, which the next test catches.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON record";
    return false;
  }
  auto text_of = [](const nlohmann::json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  // A whole number within lo..hi, else nothing.
  auto number = [](const nlohmann::json& e, const char* key, int64_t lo, int64_t hi) -> std::optional<int64_t> {
    auto it = e.find(key);
    if (it == e.end() || !(it->is_number_integer() || it->is_number_unsigned())) return std::nullopt;
    // This test must precede the signed read: 18446744073709551615 would turn into -1, which the
    // fireTime range admits. The cast of hi relies on every caller passing a non-negative upper
    // bound.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(hi)) return std::nullopt;
    const int64_t v = it->get<int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return v;
  };
  auto channels = j.find("channels");
  auto scheduled = j.find("scheduled");
  if (channels == j.end() || !channels->is_array() || scheduled == j.end() || !scheduled->is_array()) {
    error = "no \"channels\" and \"scheduled\" lists";
    return false;
  }
  for (size_t i = 0; i < channels->size(); ++i) {
    const nlohmann::json& c = (*channels)[i];
    if (!c.is_object() || !c.contains("id") || !c["id"].is_string()) {
      LogLine("LocalNotifications: channels[" + std::to_string(i) + "] has no id; left out");
      continue;
    }
    NotificationChannel channel{c["id"].get<std::string>(), text_of(c, "name"), 3, text_of(c, "description")};
    // A missing importance silently keeps the 3 set above, while a present but unusable one keeps
    // it with a log line.
    if (auto importance = number(c, "importance", 0, 4))
      channel.importance = static_cast<int>(*importance);
    else if (c.contains("importance"))
      LogLine("LocalNotifications: channel \"" + channel.id + "\" importance is not 0..4; 3 is used");
    out.channels.push_back(std::move(channel));
  }
  for (size_t i = 0; i < scheduled->size(); ++i) {
    const nlohmann::json& e = (*scheduled)[i];
    const std::string where = "LocalNotifications: scheduled[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      LogLine(where + " is not a record; left out");
      continue;
    }
    const auto id = number(e, "id", 1, kMaxId);
    const auto fireTime = number(e, "fireTime", kEarliestFireTime, kLatestFireTime);
    // An absent repeatInterval means fire once, but one that is present and out of range rejects
    // the entry.
    const auto repeat = e.contains("repeatInterval") ? number(e, "repeatInterval", 0, kMaxRepeatInterval)
                                                     : std::optional<int64_t>(0);
    const std::string channel = text_of(e, "channel");
    // The chain stops at the first failing field, so the log names one reason per entry. After it,
    // the three optionals are known to hold values.
    const char* bad = !id ? "id is not 1..1000000000"
                      : !fireTime ? "fireTime is not a time of the years 1 to 9999"
                      : !repeat ? "repeatInterval is not 0 to ten years"
                      : channel.empty() ? "has no channel"
                                        : nullptr;
    if (bad) {
      LogLine(where + ": " + bad + "; left out");
      continue;
    }
    LocalNotification n;
    n.id = static_cast<int>(*id);
    n.channelId = channel;
    n.title = text_of(e, "title");
    n.text = text_of(e, "text");
    n.largeIcon = text_of(e, "largeIcon");
    n.fireTime = *fireTime;
    n.repeatInterval = *repeat;
    // Keeps nextId above every id accepted. With ids 4 and 9 and a stored nextId of 7, it goes 1,
    // 5, 10 and stays 10 below, so a stale or missing counter cannot hand out an id still in use.
    out.nextId = std::max(out.nextId, n.id + 1);
    out.scheduled.push_back(std::move(n));
  }
  // The upper bound is one past kMaxId so that the used-up state survives a restart.
  if (auto next = number(j, "nextId", 1, kMaxId + 1ll)) out.nextId = std::max(out.nextId, static_cast<int>(*next));
  return true;
}

// Steps in whole intervals from the old fire time, so a late delivery does not shift the rhythm.
// With fireTime 1000, interval 60 and now 1130, missed is 130 / 60 + 1 = 3 and the result is 1180.
// With now exactly 1000 it is 1060, strictly later than now.
LocalSeconds LocalNotifications::NextFireTime(const LocalNotification& n, LocalSeconds now) {
  // This also keeps a zero interval away from the division below.
  if (n.repeatInterval <= 0 || n.fireTime > now) return n.fireTime;
  // Both ends are bounded (the clock and the checks above), so nothing here overflows.
  const int64_t missed = (now - n.fireTime) / n.repeatInterval + 1;
  return n.fireTime + missed * n.repeatInterval;
}

// A file that cannot be opened, as on a first run, is passed over without a log line. Members are
// assigned only once the whole text has been read. Nothing is saved here, so entries left out stay
// in the file until the next change rewrites it.
void LocalNotifications::Load() {
  if (path_.empty()) return;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  Kept kept;
  std::string error;
  if (!ReadKept(text.str(), kept, error)) {
    // A damaged file only loses reminders: start empty and keep the bad copy for a look.
    LogLine("LocalNotifications: " + path_ + " is unreadable (" + error + "); starting with no notifications");
    std::error_code ec;
    // The error code is ignored on purpose of carrying on: if the rename fails, the service still
    // starts empty.
    std::filesystem::rename(path_, path_ + ".bad", ec);
    return;
  }
  nextId_ = kept.nextId;
  channels_ = std::move(kept.channels);
  scheduled_ = std::move(kept.scheduled);
}

// Writes the complete state each time. A failure is logged and leaves memory as it is, so the next
// change tries again with everything.
void LocalNotifications::Save() const {
  if (path_.empty()) return;
  nlohmann::json j;
  j["nextId"] = nextId_;
  // Assigned as an array first because an empty list must be written as []; ReadKept rejects the
  // file if either list is null. The same holds for "scheduled".
  j["channels"] = nlohmann::json::array();
  for (const auto& c : channels_)
    j["channels"].push_back({{"id", c.id}, {"name", c.name}, {"importance", c.importance}, {"description", c.description}});
  j["scheduled"] = nlohmann::json::array();
  // fireTimeText is there for people reading the file; ReadKept takes the time from fireTime
  // alone.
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
  // The result is not tested here, since a folder that is still missing makes the fopen below fail
  // and log.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  std::string tmp = path_ + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    LogLine("LocalNotifications: cannot write " + tmp);
    return;
  }
  std::string text = j.dump(2);
  // In the steps below the call stands before "&& ok", so each one runs even after an earlier
  // failure and the file is always closed. fflush has to precede fsync, which reaches only data
  // already handed to the system.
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
