#pragma once
// A state machine description for Animator: states that play a clip for a length, and
// transitions taken on a trigger or a bool flag. Given inline on an Animator, or by name from
// the controller library (AnimatorControllers.h).
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/ui/Binding.h"

namespace outpost {

// A call made when a state's time passes `time`: a bound operation on the animator's object
// (every component that has it), the way clips call the game at their key moments.
struct AnimEvent {
  float time = 0;        // seconds into the state
  std::string function;  // operation name
  BindingArg arg;        // optional

  static void Reflect(RecordBuilder<AnimEvent>& r);
};

struct AnimState {
  std::string name;
  std::string clip;      // the clip drawn in this state
  float length = 1;      // seconds at speed 1
  bool loop = false;
  std::string next;      // state entered when a non-looping clip ends; empty: hold the last frame
  std::vector<AnimEvent> events;

  static void Reflect(RecordBuilder<AnimState>& r);
};

// Taken when every condition given holds: the trigger is set (it is then consumed) and the
// bool flag has the value. A transition with no condition is refused.
struct AnimTransition {
  std::string from = "*";  // state name, or "*" for any state
  std::string to;
  std::string trigger;     // empty: no trigger needed
  std::string boolName;    // empty: no flag needed
  bool boolValue = true;

  static void Reflect(RecordBuilder<AnimTransition>& r);
};

struct AnimatorController {
  std::string name;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string defaultState;  // empty: the first state

  const AnimState* FindState(std::string_view stateName) const;
  // Problems that make the description unusable or partly unusable, one line each.
  std::vector<std::string> Check() const;
};

}  // namespace outpost
