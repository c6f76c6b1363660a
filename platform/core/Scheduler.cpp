#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace outpost {

namespace {
// Game time is a sum of float frame steps; a call due at 0.5 s must run in the thirtieth
// frame at 60 frames per second even when the sum comes out a hair short.
constexpr double kTimeSlack = 1e-7;
}  // namespace

void Scheduler::Schedule(Component& target, std::string_view op, double delay, double interval) {
  if (!target.Class().FindOp(op)) {
    LogLine("Engine: " + target.Class().name + " cannot schedule " + std::string(op) + ": no such operation");
    return;
  }
  invocations_.push_back({engine_.GetTime().time + std::max(0.0, delay), interval, order_++,
                          target.weak_from_this(), &target, std::string(op)});
}

void Scheduler::Cancel(const Component& target, std::string_view op, bool all) {
  for (auto& inv : invocations_)
    if (inv.key == &target && (all || inv.op == op)) inv.cancelled = true;
}

bool Scheduler::IsScheduled(const Component& target, std::string_view op, bool any) const {
  for (auto& inv : invocations_)
    if (!inv.cancelled && inv.key == &target && (any || inv.op == op)) return true;
  return false;
}

void Scheduler::RunDue(double now) {
  if (invocations_.empty()) return;
  // Due calls run in the order of their due time, ties in the order they were scheduled.
  due_.clear();
  for (size_t i = 0; i < invocations_.size(); ++i)
    if (!invocations_[i].cancelled && invocations_[i].due <= now + kTimeSlack) due_.push_back(i);
  if (due_.empty()) return;
  std::sort(due_.begin(), due_.end(), [&](size_t a, size_t b) {
    auto& x = invocations_[a];
    auto& y = invocations_[b];
    return x.due != y.due ? x.due < y.due : x.order < y.order;
  });
  // Calls may schedule more (appended, so the indexes stay good) but never remove any here.
  for (size_t k = 0; k < due_.size(); ++k) {
    Invocation& inv = invocations_[due_[k]];
    if (inv.cancelled) continue;  // cancelled by an earlier call of this batch
    auto c = inv.target.lock();
    std::string op = inv.op;
    if (inv.interval >= 0)
      inv.due += std::max(inv.interval, 1e-6);
    else
      inv.cancelled = true;
    if (!c || !c->IsAlive()) continue;
    std::string error;
    if (!engine_.Objects().CallOp(*c, op, {}, error) && !error.empty()) LogLine("Engine: scheduled " + op + ": " + error);
  }
  std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled || i.target.expired(); });
}

}  // namespace outpost
