#include "platform/core/Services.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace outpost {

Services::~Services() { Clear(); }

void Services::Clear() {
  // The maps let go of their references first, so that popping made_ is what releases the objects,
  // newest first.
  provided_.clear();
  nulls_.clear();
  while (!made_.empty()) made_.pop_back();
}

void* Services::Lookup(std::type_index type) const {
  auto it = provided_.find(type);
  if (it == provided_.end()) return nullptr;
  const Entry& e = it->second;
  if (e.bound) {
    auto owner = e.owner.lock();
    if (!owner || !owner->IsAlive()) return nullptr;
  }
  return e.typed;
}

void Services::Store(std::type_index type, std::shared_ptr<void> object, Component* owner) {
  Entry e;
  e.typed = object.get();
  e.bound = owner != nullptr;
  if (owner) e.owner = owner->weak_from_this();
  if (!e.bound) made_.push_back(object);
  e.object = std::move(object);
  provided_[type] = std::move(e);
}

void Services::Drop(std::type_index type, const Component* owner) {
  auto it = provided_.find(type);
  if (it == provided_.end() || !it->second.bound) return;
  // If another component has since provided this type, its entry stays.
  if (it->second.owner.lock().get() != owner) return;
  provided_.erase(it);
}

void* Services::FindNull(std::type_index type) const {
  auto it = nulls_.find(type);
  return it == nulls_.end() ? nullptr : it->second.get();
}

void Services::KeepNull(std::type_index type, std::shared_ptr<void> object, const char* serviceName) {
  if (serviceName)
    LogLine(std::string("Engine: no ") + serviceName + " is installed on this engine; a null one stands in");
  made_.push_back(object);
  nulls_[type] = std::move(object);
}

}  // namespace outpost
