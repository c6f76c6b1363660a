// The console's own get forms. Each prints one line, "<form> <what> = <value>".
#include "platform/console/ConsoleBuiltins.h"
#include "platform/console/ConsoleText.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/store/SettingsStore.h"

namespace outpost::console {

namespace {

// Answers console queries by reading live engine state or stored settings and wrapping the result
// in a labelled ConsoleReading. AddBuiltinReadings puts one handler per form into a table, and
// each handler gets the console and the text that follows the form's name. Widget forms resolve
// that text to an entity, look a component up by class name through the registry, then read a
// field by name, so no widget type is needed at compile time. Wrong arguments and absent
// components end in a ConsoleError, while an unset preference or no active scene gives a Missing
// reading.
Component* OnObject(const Entity& e, const char* className) {
  const ClassInfo* cls = Registry::Get().Find(className);
  return cls ? e.GetComponent(*cls) : nullptr;
}

// Throws rather than returning an empty value, so a renamed field shows up as an error and not as
// a blank reading.
Json FieldOf(const Component& c, const char* field) {
  const FieldInfo* f = c.Class().FindField(field);
  if (!f) throw ConsoleError(c.Class().name + " has no field " + field);
  return f->get(c);
}

// Depth first below `e`: the first label shown on screen, else the first one at all.
Component* LabelBelow(const Entity& e) {
  const ClassInfo* text = Registry::Get().Find("Text");
  if (!text) return nullptr;
  Component* hidden = nullptr;
  // A std::function because the lambda calls itself by name. With an inactive label A followed by
  // an active label B, A goes into `hidden`, the walk carries on, and B is returned.
  std::function<Component*(const Entity&)> visit = [&](const Entity& at) -> Component* {
    for (auto& child : at.Children()) {
      // Skips the whole subtree of a dead child, not just the child.
      if (!child->IsAlive()) continue;
      if (Component* c = child->GetComponent(*text)) {
        if (child->ActiveInHierarchy()) return c;
        if (!hidden) hidden = c;
      }
      if (Component* c = visit(*child)) return c;
    }
    return nullptr;
  };
  Component* shown = visit(e);
  return shown ? shown : hidden;
}

// Checks that nothing follows the form's name, then returns that name for use as the reading's
// label.
std::string NoArgsForm(const char* form, std::string_view args) {
  if (!args.empty()) throw ConsoleError(std::string("get ") + form + " takes nothing more, got \"" + std::string(args) + "\"");
  return form;
}

ConsoleReading Pref(Console& console, std::string_view args) {
  std::string key;
  std::string_view rest = args;
  if (!TakeWord(rest, key) || !Trim(rest).empty()) throw ConsoleError("usage: get pref KEY");
  const SettingsStore& store = console.GetEngine().Store();
  // Starts as Missing and stays so if no lookup below finds the key. The three lookups are
  // independent, so a key held as both int and string yields two items, int first.
  ConsoleReading r = ConsoleReading::Missing("pref " + std::string(args));
  if (auto i = store.FindInt(key)) r.items.push_back({"int", *i});
  if (auto f = store.FindFloat(key)) r.items.push_back({"float", *f});
  if (auto s = store.FindString(key)) r.items.push_back({"string", *s});
  return r;
}

ConsoleReading TextOf(Console& console, std::string_view args) {
  Entity& e = console.ResolvePath(args);
  Component* label = OnObject(e, "Text");
  // The object's own components come before its children, so an input field reports its own text
  // and not that of a label beneath it.
  if (!label) label = OnObject(e, "InputField");
  if (!label) label = LabelBelow(e);
  if (!label) throw ConsoleError("\"" + e.Path() + "\" has no text label, nor any of its children");
  return ConsoleReading::Of("text " + std::string(args), FieldOf(*label, "text"));
}

ConsoleReading Active(Console& console, std::string_view args) {
  return ConsoleReading::Of("active " + std::string(args), console.ResolvePath(args).ActiveInHierarchy());
}

ConsoleReading Interactable(Console& console, std::string_view args) {
  Entity& e = console.ResolvePath(args);
  // Takes the first live component whose class has the field, whatever the class, so component
  // order decides when several do.
  for (auto& c : e.Components())
    if (c->IsAlive())
      if (const FieldInfo* f = c->Class().FindField("interactable"))
        return ConsoleReading::Of("interactable " + std::string(args), f->get(*c));
  throw ConsoleError("\"" + e.Path() + "\" has no widget with an interactable flag");
}

ConsoleReading Fill(Console& console, std::string_view args) {
  Entity& e = console.ResolvePath(args);
  Component* image = OnObject(e, "Image");
  if (!image) throw ConsoleError("\"" + e.Path() + "\" has no Image");
  return ConsoleReading::Of("fill " + std::string(args), FieldOf(*image, "fillAmount"));
}

// The first match wins: an object with both a Slider and a Toggle reports the slider. A ScrollView
// gives its horizontal position only.
ConsoleReading Value(Console& console, std::string_view args) {
  Entity& e = console.ResolvePath(args);
  Json v;
  if (Component* slider = OnObject(e, "Slider"))
    v = FieldOf(*slider, "value");
  else if (Component* scroll = OnObject(e, "ScrollView"))
    v = FieldOf(*scroll, "horizontalNormalizedPosition");
  else if (Component* toggle = OnObject(e, "Toggle"))
    v = FieldOf(*toggle, "isOn");
  else
    throw ConsoleError("\"" + e.Path() + "\" has no Slider, ScrollView or Toggle");
  return ConsoleReading::Of("value " + std::string(args), v);
}

ConsoleReading Field(Console& console, std::string_view args) {
  std::string_view rest;
  std::string target = Console::SplitTarget(args, rest);
  // Text left over after the target is refused, not ignored.
  if (target.empty() || !rest.empty()) throw ConsoleError("usage: get field [PATH:]CLASS.FIELD");
  Console::Member m = console.ResolveMember(target);
  return ConsoleReading::Of("field " + std::string(args), RefsToPaths(console.ReadField(*m.component, m.member)));
}

}  // namespace

void AddBuiltinReadings(Tables& t) {
  auto& g = t.gets;
  g["pref"] = Pref;
  g["text"] = TextOf;
  g["active"] = Active;
  g["interactable"] = Interactable;
  g["fill"] = Fill;
  g["value"] = Value;
  g["field"] = Field;
  g["scene"] = [](Console& console, std::string_view args) {
    Scene* s = console.GetEngine().Scenes().ActiveScene();
    // Built before the null test so that extra arguments are an error even when no scene is
    // active.
    std::string label = NoArgsForm("scene", args);
    return s ? ConsoleReading::Of(label, s->Name()) : ConsoleReading::Missing(label);
  };
  g["timescale"] = [](Console& console, std::string_view args) {
    return ConsoleReading::Of(NoArgsForm("timescale", args), console.GetEngine().GetTime().timeScale);
  };
  g["time"] = [](Console& console, std::string_view args) {
    return ConsoleReading::Of(NoArgsForm("time", args), console.GetEngine().GetTime().time);
  };
  g["frame"] = [](Console& console, std::string_view args) {
    return ConsoleReading::Of(NoArgsForm("frame", args), console.GetEngine().GetTime().frameCount);
  };
  g["clock"] = [](Console& console, std::string_view args) {
    return ConsoleReading::Of(NoArgsForm("clock", args), DeviceClock::Format(console.GetEngine().Clock().Now()));
  };
  g["paused"] = [](Console& console, std::string_view args) {
    return ConsoleReading::Of(NoArgsForm("paused", args), console.GetEngine().ApplicationPaused());
  };
}

}  // namespace outpost::console
