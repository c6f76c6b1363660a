/*
 * Maps the parts of a state machine description to named fields for reading and checks that the
 * description hangs together. States refer to one another by name, so Check looks up those names
 * through FindState. It changes nothing and stops at no problem, which lets a caller report them
 * all at once.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>

namespace outpost {

void AnimEvent::Reflect(RecordBuilder<AnimEvent>& r) {
  r.Field("time", &AnimEvent::time);
  r.Field("function", &AnimEvent::function);
  r.Field("arg", &AnimEvent::arg);
}

void AnimState::Reflect(RecordBuilder<AnimState>& r) {
  r.Field("name", &AnimState::name);
  r.Field("clip", &AnimState::clip);
  r.Field("length", &AnimState::length);
  r.Field("loop", &AnimState::loop);
  r.Field("next", &AnimState::next);
  r.Field("events", &AnimState::events);
}

void AnimTransition::Reflect(RecordBuilder<AnimTransition>& r) {
  r.Field("from", &AnimTransition::from);
  r.Field("to", &AnimTransition::to);
  r.Field("trigger", &AnimTransition::trigger);
  r.Field("boolName", &AnimTransition::boolName);
  r.Field("boolValue", &AnimTransition::boolValue);
}

const AnimState* AnimatorController::FindState(std::string_view stateName) const {
  for (const auto& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

std::vector<std::string> AnimatorController::Check() const {
  std::vector<std::string> problems;
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimState& s = states[i];
    // The index is given along with the name, since names may be empty or occur twice.
    const std::string where = "states[" + std::to_string(i) + "] \"" + s.name + "\"";
    if (s.name.empty()) problems.push_back("states[" + std::to_string(i) + "]: no name");
    // The finite test is needed for NaN, which would pass a plain "< 0" comparison.
    if (!std::isfinite(s.length) || s.length < 0) problems.push_back(where + ": length " + std::to_string(s.length) + " is not >= 0");
    // An empty next is valid and means the state holds its end, whereas an empty target of a
    // transition is looked up below like any other name.
    if (!s.next.empty() && !FindState(s.next)) problems.push_back(where + ": next state \"" + s.next + "\" is unknown");
  }
  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimTransition& t = transitions[i];
    const std::string where = "transitions[" + std::to_string(i) + "]";
    if (t.trigger.empty() && t.boolName.empty()) problems.push_back(where + ": no trigger and no flag; never taken");
    if (!FindState(t.to)) problems.push_back(where + ": state \"" + t.to + "\" is unknown");
    // "*" stands for any state, so it is not looked up.
    if (t.from != "*" && !FindState(t.from)) problems.push_back(where + ": state \"" + t.from + "\" is unknown");
  }
  if (!defaultState.empty() && !FindState(defaultState))
    problems.push_back("defaultState \"" + defaultState + "\" is unknown");
  return problems;
}

}  // namespace outpost
