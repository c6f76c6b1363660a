#pragma once
// Selection markers: a list of objects of which one is shown. The index often comes from the
// settings store or a button's argument, so it is checked here, where it is used.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace outpost::markers {

inline void AllOff(const std::vector<Ref<Entity>>& list) {
  for (const auto& m : list)
    if (m) m->SetActive(false);
}

// The element at `index`, or nullptr after a log line naming the component and field.
inline Entity* At(const std::vector<Ref<Entity>>& list, int index, std::string_view who) {
  if (index < 0 || index >= static_cast<int>(list.size())) {
    LogLine(std::string(who) + ": index " + std::to_string(index) + " is outside the list of " +
            std::to_string(list.size()) + "; step skipped");
    return nullptr;
  }
  Entity* e = list[static_cast<size_t>(index)].get();
  if (!e) LogLine(std::string(who) + "[" + std::to_string(index) + "] is empty; step skipped");
  return e;
}

// All off, then the one at `index` on (when it exists).
inline void ShowOnly(const std::vector<Ref<Entity>>& list, int index, std::string_view who) {
  AllOff(list);
  if (Entity* e = At(list, index, who)) e->SetActive(true);
}

inline void SetActive(const Ref<Entity>& e, bool on) {
  if (e) e->SetActive(on);
}

inline bool IsActive(const Ref<Entity>& e) { return e && e->ActiveSelf(); }

}  // namespace outpost::markers
