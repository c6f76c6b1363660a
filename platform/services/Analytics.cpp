/*
 * Writes each event to the log and appends it to a list in memory, marking those that arrive
 * before Initialise.
 */
#include "platform/services/Analytics.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace outpost {

void Analytics::Initialise() {
  // Counted ahead of the early return: three calls leave a count of 3 but one log line.
  ++initialiseCalls_;
  if (initialised_) return;
  initialised_ = true;
  LogLine("Analytics: initialised (events are kept on this device only)");
}

void Analytics::LogEvent(std::string name, std::vector<std::pair<std::string, std::string>> parameters) {
  std::string line = "Analytics: event " + name;
  for (auto& [k, v] : parameters) line += " " + k + "=" + v;
  if (!initialised_) line += " (before initialisation)";
  LogLine(line);
  // The strings are moved only now, after the log line has been built from them.
  events_.push_back({std::move(name), std::move(parameters), !initialised_});
}

}  // namespace outpost
