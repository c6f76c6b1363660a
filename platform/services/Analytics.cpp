#include "platform/services/Analytics.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace outpost {

namespace {
// Services of live engines. The engine cannot drop a system while it calls them at its
// shutdown, so a retired service is kept (a few bytes) rather than freed.
struct Entry {
  const Engine* engine;  // nullptr once retired
  std::unique_ptr<Analytics> service;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> list;
  return list;
}
}  // namespace

Analytics& Analytics::Install(Engine& engine) {
  if (Analytics* a = Of(engine)) return *a;
  Entries().push_back({&engine, std::unique_ptr<Analytics>(new Analytics())});
  Analytics& a = *Entries().back().service;
  engine.AddSystem(&a);
  return a;
}

Analytics* Analytics::Of(const Engine& engine) {
  for (auto& e : Entries())
    if (e.engine == &engine) return e.service.get();
  return nullptr;
}

void Analytics::SceneUnloaded(Engine& engine, Scene& scene) {
  if (retired_ || &scene != &engine.PersistentScene()) return;
  retired_ = true;
  for (auto& e : Entries())
    if (e.service.get() == this) e.engine = nullptr;
}

void Analytics::Initialise() {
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
  events_.push_back({std::move(name), std::move(parameters), !initialised_});
}

}  // namespace outpost
