#pragma once
// A call bound to a widget event in scene data: buttons' onClick, sliders' and input fields'
// onValueChanged. The call names a class and one of its bound operations ("MainMenuManager.
// ModeSelect") on the target object, or an engine call on the object itself
// ("GameObject.SetActive" with a bool).
//
//   "onClick": [{"target": "Canvas/mmPanel", "call": "GameObject.SetActive", "arg": false},
//               {"target": "Manager", "call": "MainMenuManager.ModeSelect", "arg": 2},
//               {"target": "Zone", "call": "Detonator.Fire", "object": "Canvas/fireButton"}]
//
// An operation that takes an object gets it from `object` (a path, as any object field).
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Registry.h"

namespace outpost {

class Engine;
class Entity;

// The configured argument of a binding: a JSON number, bool or string, or nothing.
struct BindingArg {
  OpArg value;
};

template <>
struct Codec<BindingArg> {
  static const char* TypeName() { return "argument"; }
  static Json Write(const BindingArg& a);
  static void Read(const Json& j, BindingArg& a, CodecContext& ctx);
};

struct Binding {
  Ref<Entity> target;  // the object whose component gets the call; empty = the widget's own
  std::string call;    // "Class.Op" or "GameObject.SetActive"
  BindingArg arg;      // omitted: a slider or input field passes its new value
  Ref<Entity> object;  // the argument of an operation that takes an object (used when `arg` is omitted)

  static void Reflect(RecordBuilder<Binding>& r);
};

// Calls each binding in order. A binding with no configured argument receives `dynamicArg`
// when one is given. A binding that cannot be called (no target, no such class on the target,
// no such operation, an argument of the wrong kind) is logged with the widget's path and
// skipped; the others still run. Returns the number of calls that ran.
int InvokeBindings(Engine& engine, Entity& source, const std::vector<Binding>& bindings,
                   const OpArg* dynamicArg = nullptr);

}  // namespace outpost
