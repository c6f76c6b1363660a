/*
 * Runs the calls that a widget's event is bound to and converts their fixed arguments to and from
 * JSON. InvokeBindings picks an argument for each binding, and CallOne finds the target, splits
 * the call name and either toggles the object or hands the operation to one of its components. A
 * binding that cannot run is logged and skipped, so the ones after it still run.
 */
#include "platform/ui/Binding.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace outpost {

Json Codec<BindingArg>::Write(const BindingArg& a) {
  const auto& v = a.value.value;
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  // Empty arguments, and any kind not tested above, become null, which Read turns back into an
  // empty argument.
  return nullptr;
}

void Codec<BindingArg>::Read(const Json& j, BindingArg& a, CodecContext& ctx) {
  if (j.is_null())
    a.value = OpArg();
  else if (j.is_boolean())
    a.value = OpArg(j.get<bool>());
  else if (j.is_number()) {
    // A whole number is an int argument, any other a float one; either must fit its type.
    int i = 0;
    float f = 0;
    std::string why;
    // The number's form decides, not its value: 2 is read as an int, 2.0 as a float. On failure
    // `a` is not assigned here.
    if (j.is_number_float() ? JsonToFloat(j, f, why) : JsonToInt(j, i, why))
      a.value = j.is_number_float() ? OpArg(f) : OpArg(i);
    else
      ctx.Fail(why);
  }
  else if (j.is_string())
    a.value = OpArg(j.get<std::string>());
  else
    ctx.Fail("expected a number, bool or string argument, got " + JsonTypeName(j));
}

void Binding::Reflect(RecordBuilder<Binding>& r) {
  r.Field("target", &Binding::target);
  r.Field("call", &Binding::call);
  r.Field("arg", &Binding::arg);
  r.Field("object", &Binding::object);
}

namespace {

bool CallOne(Engine& engine, Entity& source, const Binding& b, const OpArg& arg, std::string& error) {
  // A binding never given a target calls its own widget's object; one whose target was
  // destroyed calls nothing.
  const std::weak_ptr<Entity>& w = b.target.Weak();
  // An expired weak_ptr keeps its control block and so orders apart from an empty one; a null
  // get() could not tell the two cases apart.
  const bool neverSet = !w.owner_before(std::weak_ptr<Entity>{}) && !std::weak_ptr<Entity>{}.owner_before(w);
  Entity* target = neverSet ? &source : b.target.get();
  if (!target) {
    error = "its target object is gone";
    return false;
  }
  const auto dot = b.call.find('.');
  // Both sides of the first dot need text: "Door." is refused, while "A.B.C" gives class "A" and
  // operation "B.C".
  if (dot == std::string::npos || dot == 0 || dot + 1 == b.call.size()) {
    error = "call \"" + b.call + "\" is not Class.Operation";
    return false;
  }
  const std::string_view cls(b.call.data(), dot);
  const std::string_view op(b.call.data() + dot + 1, b.call.size() - dot - 1);

  if (cls == "GameObject") {
    if (op == "SetActive") {
      const bool* on = std::get_if<bool>(&arg.value);
      const int* n = std::get_if<int>(&arg.value);
      if (!on && !n) {
        error = "GameObject.SetActive needs a bool argument, got \"" + arg.ToString() + "\"";
        return false;
      }
      // An int works as a flag: 0 deactivates, any other value, such as -1, activates.
      target->SetActive(on ? *on : *n != 0);
      return true;
    }
    error = "GameObject has no call " + std::string(op);
    return false;
  }

  const ClassInfo* info = Registry::Get().Find(cls);
  if (!info) {
    error = "no class " + std::string(cls);
    return false;
  }
  Component* c = target->GetComponent(*info);
  if (!c) {
    error.clear();
    error += '\'';
    error += target->Path();
    error += "' has no ";
    error += cls;
    return false;
  }
  return engine.Objects().CallOp(*c, op, arg, error);
}

}  // namespace

int InvokeBindings(Engine& engine, Entity& source, const std::vector<Binding>& bindings, const OpArg* dynamicArg) {
  // A binding may change the list it sits in (a button that rebinds itself): run a copy.
  const std::vector<Binding> calls = bindings;
  int ran = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    const Binding& b = calls[i];
    // Declared outside the `if` because `arg` below may refer to it until the call returns.
    OpArg objectArg;
    if (Entity* o = b.object.get()) objectArg = OpArg(o);
    // The binding's own argument wins, then its object, then the event's value: with 3 stored and
    // 0.5 passed in, the call gets 3. An object that no longer resolves counts as none.
    const OpArg& arg = !b.arg.value.Empty() ? b.arg.value
                       : !objectArg.Empty() ? objectArg
                       : dynamicArg         ? *dynamicArg
                                            : b.arg.value;
    std::string error;
    if (CallOne(engine, source, b, arg, error)) {
      ++ran;
      continue;
    }
    LogLine("Binding: '" + source.Path() + "' [" + std::to_string(i) + "] " + b.call + " skipped: " +
            (error.empty() ? std::string("the call failed") : error));
  }
  return ran;
}

}  // namespace outpost
