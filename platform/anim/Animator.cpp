#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace outpost {

namespace {
// Zero-length states chained by `next` are followed at most this often in one step, so a
// cycle of them cannot hang the frame.
constexpr int kMaxHopsPerStep = 8;
// Loops passed in one step whose events still fire (a huge step on a tiny loop).
constexpr int kMaxLoopsPerStep = 16;
}  // namespace

void Animator::OnCreate() { Resolve(); }

void Animator::OnEnable() {
  if (!tracked_) GetEngine().Get<AnimatorSystem>().Track(this);
}

void Animator::Resolve() {
  if (resolved_) return;
  const std::string path = GetEntity() ? GetEntity()->Path() : std::string("?");
  if (states.empty() && !controller.empty()) {
    const AnimatorController* c = GetEntity() ? GetEngine().Get<AnimatorSystem>().Controllers().Find(controller) : nullptr;
    if (!c) {
      LogLine("Animator: controller \"" + controller + "\" on '" + path + "' is unknown");
      resolved_ = true;  // said once; the animator stays without states
      return;
    }
    states = c->states;
    transitions = c->transitions;
    if (defaultState.empty()) defaultState = c->defaultState;
  }
  if (states.empty()) return;  // nothing to play yet; states may still be given
  resolved_ = true;
  AnimatorController view;
  view.states = states;
  view.transitions = transitions;
  view.defaultState = defaultState;
  for (const auto& problem : view.Check()) LogLine("Animator: '" + path + "': " + problem);
  const AnimState* start = nullptr;
  for (const auto& st : states)
    if (!defaultState.empty() && st.name == defaultState) start = &st;
  Enter(start ? *start : states.front());
}

const AnimState* Animator::State() const {
  for (const auto& s : states)
    if (s.name == current_) return &s;
  return nullptr;
}

bool Animator::HasState(std::string_view name) const {
  for (const auto& s : states)
    if (s.name == name) return true;
  return false;
}

void Animator::Enter(const AnimState& state) {
  current_ = state.name;
  stateTime_ = 0;
  fresh_ = true;
  ++entries_;
}

void Animator::SetTrigger(std::string name) { triggers_.insert(std::move(name)); }
void Animator::ResetTrigger(std::string name) { triggers_.erase(name); }
bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.count(std::string(name)) != 0; }

void Animator::Play(std::string stateName) {
  Resolve();
  for (const auto& s : states)
    if (s.name == stateName) {
      Enter(s);
      return;
    }
  LogLine("Animator: Play on '" + (GetEntity() ? GetEntity()->Path() : std::string("?")) + "': unknown state \"" +
          stateName + "\"");
}

void Animator::SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(std::string(name));
  return it != bools_.end() && it->second;
}
void Animator::SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(std::string(name));
  return it == floats_.end() ? 0.0f : it->second;
}
void Animator::SetInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
int Animator::GetInteger(std::string_view name) const {
  auto it = ints_.find(std::string(name));
  return it == ints_.end() ? 0 : it->second;
}

float Animator::CurrentStateLength() const {
  const AnimState* s = State();
  return s ? s->length : 0.0f;
}

float Animator::NormalizedTime() const {
  const AnimState* s = State();
  if (!s) return 0;
  if (s->length <= 0) return 1;
  return static_cast<float>(stateTime_ / s->length);
}

bool Animator::TakeTransition() {
  for (const auto& t : transitions) {
    if (t.trigger.empty() && t.boolName.empty()) continue;
    if (t.from != "*" && t.from != current_) continue;
    // "Any state" by a flag alone would restart the state every step.
    if (t.from == "*" && t.to == current_ && t.trigger.empty()) continue;
    if (!t.trigger.empty() && !triggers_.count(t.trigger)) continue;
    if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue) continue;
    const AnimState* target = nullptr;
    for (const auto& s : states)
      if (s.name == t.to) target = &s;
    if (!target) continue;
    if (!t.trigger.empty()) triggers_.erase(t.trigger);
    Enter(*target);
    return true;
  }
  return false;
}

bool Animator::FireEvents(const AnimState& state, double from, double to) {
  if (state.events.empty() || !GetEntity()) return true;
  const uint64_t entries = entries_;
  const double len = state.length;
  // Events fire when the state's time passes them: (from, to], and from the very start
  // ([0, to]) on the first step after entering the state.
  auto due = [&](double at) { return (at > from || (fresh_ && at >= from)) && at <= to; };
  int loops = 0;
  const double first = state.loop && len > 0 ? std::floor(from / len) : 0;
  for (double cycle = first;; cycle += 1) {
    const double base = state.loop && len > 0 ? cycle * len : 0;
    if (base > to || loops++ > kMaxLoopsPerStep) break;
    for (const auto& e : state.events) {
      const double at = base + e.time;
      if (!due(at)) continue;
      GetEngine().Objects().SendMessage(GetEntity(), e.function, e.arg.value);
      // The call may have moved the machine on, switched it off or destroyed it.
      if (!IsAlive() || !GetEntity() || entries_ != entries) return false;
    }
    if (!state.loop || len <= 0) break;
  }
  return true;
}

void Animator::Advance(double seconds) {
  Resolve();
  if (!State()) return;
  TakeTransition();
  double remaining = seconds > 0 ? seconds : 0;
  for (int hop = 0; hop < kMaxHopsPerStep; ++hop) {
    const AnimState* s = State();
    if (!s) return;
    const double from = stateTime_;
    const double len = s->length > 0 ? s->length : 0;
    double to = from + remaining;
    const bool ends = !s->loop && to >= len;
    if (ends) to = len;
    stateTime_ = to;
    if (!FireEvents(*s, from, to)) return;
    fresh_ = false;
    if (!ends || s->next.empty()) return;
    // The clip is over: carry the rest of the step into the next state.
    remaining = (from + remaining) - len;
    const AnimState* next = nullptr;
    for (const auto& st : states)
      if (st.name == s->next) next = &st;
    if (!next) return;  // reported when the machine was read
    Enter(*next);
  }
}

void Animator::Reflect(ClassBuilder<Animator>& c) {
  c.Field("controller", &Animator::controller);
  c.Field("states", &Animator::states);
  c.Field("transitions", &Animator::transitions);
  c.Field("defaultState", &Animator::defaultState);
  c.Field("speed", &Animator::speed);
  c.Field("unscaledTime", &Animator::unscaledTime);
  c.State("currentState", &Animator::current_);
  c.State("stateTime", &Animator::stateTime_);
  c.Op("SetTrigger", &Animator::SetTrigger);
  c.Op("ResetTrigger", &Animator::ResetTrigger);
  c.Op("Play", &Animator::Play);
  c.Op("SetSpeed", &Animator::SetSpeed);
}

}  // namespace outpost
