#pragma once
// The analytics service. Events stay on the device: each one is a log line and an entry of
// an in-memory list; nothing is sent anywhere. Whoever creates an Engine calls
// Install(engine) once and Of(engine) finds the service; the engine owns it.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace outpost {

struct AnalyticsEvent {
  std::string name;
  std::vector<std::pair<std::string, std::string>> parameters;
  bool beforeInitialise = false;  // logged before Initialise(): kept, but marked
};

class Analytics : public EngineSystem {
 public:
  // Provided by InstallPlatformModules; found as engine.Get<Analytics>().
  Analytics() = default;
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Starts a session; later calls only count. Logs "Analytics: initialised".
  void Initialise();
  bool Initialised() const { return initialised_; }
  int InitialiseCalls() const { return initialiseCalls_; }

  void LogEvent(std::string name, std::vector<std::pair<std::string, std::string>> parameters = {});
  const std::vector<AnalyticsEvent>& Events() const { return events_; }

 private:
  bool initialised_ = false;
  int initialiseCalls_ = 0;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace outpost
