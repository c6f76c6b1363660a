#pragma once
// An animation state machine on an object. The animator system advances the current state
// by deltaTime × speed after the frame updates (game time; real time when unscaledTime is
// set), takes the first transition whose conditions hold, fires the state's events, and when
// a non-looping clip ends enters its `next` state. Disabled (component off) it holds still.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Registry.h"

namespace outpost {

class AnimatorSystem;

class Animator : public Component {
  friend class AnimatorSystem;

 public:
  void OnCreate() override;
  void OnEnable() override;

  std::string controller;                   // name in the controller library; or inline below
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string defaultState;                 // empty: the controller's, else the first state
  float speed = 1;                          // playback speed factor
  bool unscaledTime = false;                // advances in real time (menus on a paused game)

  void SetTrigger(std::string name);
  void ResetTrigger(std::string name);
  bool IsTriggerSet(std::string_view name) const;
  // Enters a state at its start. An unknown state is logged and ignored.
  void Play(std::string stateName);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetSpeed(float s) { speed = s; }

  const std::string& CurrentState() const { return current_; }
  bool IsInState(std::string_view name) const { return current_ == name; }
  float CurrentStateLength() const;     // seconds at speed 1; 0 with no state
  float StateTime() const { return static_cast<float>(stateTime_); }  // seconds into the state
  // Time in the state over its length: 0..1 for a clip that holds at its end, growing past 1
  // for a looping one (the whole part counts the loops).
  float NormalizedTime() const;
  bool HasState(std::string_view name) const;

  // Moves the machine on by `seconds` of the animator's clock (the system calls this).
  void Advance(double seconds);

  static void Reflect(ClassBuilder<Animator>& c);

 private:
  void Resolve();
  const AnimState* State() const;
  void Enter(const AnimState& state);
  bool TakeTransition();
  // Returns false when an event moved the machine on or destroyed it.
  bool FireEvents(const AnimState& state, double from, double to);

  // The machine has been read: the inline states, or a copy of the named controller's put
  // into the fields above (or the controller was found missing, said once).
  bool resolved_ = false;
  std::string current_;
  double stateTime_ = 0;        // seconds into the current state, at speed 1
  bool fresh_ = false;          // entered since the last step: events at its start are due
  uint64_t entries_ = 0;        // counts state entries, so an event can tell it moved the machine
  bool tracked_ = false;        // listed with the animator system
  std::unordered_set<std::string> triggers_;
  std::unordered_map<std::string, bool> bools_;
  std::unordered_map<std::string, float> floats_;
  std::unordered_map<std::string, int> ints_;
};

}  // namespace outpost
