#pragma once
// Typed events with subscribe and unsubscribe. A connection made for a component breaks by
// itself when that component is destroyed; a handler may unsubscribe itself (or others)
// while the event is being raised. Handlers added during a raise are called from the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace outpost {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns the connection's id (never 0).
  uint64_t Subscribe(Component* owner, Handler handler) {
    auto c = std::make_unique<Connection>();
    c->id = ++lastId_;
    c->hasOwner = owner != nullptr;
    if (owner) c->owner = owner->weak_from_this();
    c->handler = std::move(handler);
    connections_.push_back(std::move(c));
    return lastId_;
  }
  void Unsubscribe(uint64_t id) {
    for (auto& c : connections_)
      if (c->id == id) c->id = 0;
    Compact();
  }
  void UnsubscribeAll(const Component* owner) {
    for (auto& c : connections_)
      if (c->hasOwner && c->owner.lock().get() == owner) c->id = 0;
    Compact();
  }
  void Clear() {
    for (auto& c : connections_) c->id = 0;
    Compact();
  }

  void Raise(Args... args) {
    ++depth_;
    const size_t count = connections_.size();
    for (size_t i = 0; i < count && i < connections_.size(); ++i) {
      // Each connection has its own place, which a subscription during the raise does not
      // move and an unsubscription does not free before the raise ends: the handler is
      // called where it lies, without a copy.
      Connection& c = *connections_[i];
      if (c.id == 0) continue;
      if (c.hasOwner) {
        auto owner = c.owner.lock();
        if (!owner || !owner->IsAlive()) {
          c.id = 0;
          continue;
        }
      }
      c.handler(args...);
    }
    --depth_;
    Compact();
  }

  size_t ConnectionCount() const {
    size_t n = 0;
    for (auto& c : connections_)
      if (c->id != 0 && (!c->hasOwner || (!c->owner.expired() && c->owner.lock()->IsAlive()))) ++n;
    return n;
  }

 private:
  struct Connection {
    uint64_t id = 0;
    bool hasOwner = false;
    std::weak_ptr<Component> owner;
    Handler handler;
  };
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(connections_, [](const std::unique_ptr<Connection>& c) { return c->id == 0; });
  }
  std::vector<std::unique_ptr<Connection>> connections_;
  uint64_t lastId_ = 0;
  int depth_ = 0;
};

}  // namespace outpost
