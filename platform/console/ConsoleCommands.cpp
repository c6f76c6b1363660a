// The console's own commands: time, widgets, operations, settings, the device clock and the
// object tree. Widgets are reached through their registry names only.
#include <climits>
#include <ostream>

#include "platform/console/ConsoleBuiltins.h"
#include "platform/console/ConsoleText.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"

namespace outpost::console {

namespace {

// Carries out the built-in commands as stateless functions that take the console and the rest of
// the line, and enters them in the shared command table under one- or two-word names. A handler
// first turns its text into typed values, then looks up the object or member through the console's
// resolvers, and acts last, so a malformed line throws ConsoleError before the engine is changed.
// click, slide, type and call end in CallOrThrow, which turns a failed registry operation into a
// ConsoleError. The remaining handlers work on the settings store, clock, scenes or object tree
// directly.
void NoArgs(std::string_view command, std::string_view args) {
  if (!args.empty()) throw ConsoleError(std::string(command) + " takes no argument, got \"" + std::string(args) + "\"");
}

double NeedNumber(std::string_view what, std::string_view text) {
  auto v = ParseNumber(text);
  if (!v) throw ConsoleError(std::string(what) + ": expected a number, got \"" + std::string(text) + "\"");
  return *v;
}

// The range test comes before the cast, so 2147483648 gets the same message as a word would,
// instead of being narrowed to a different int.
int NeedInt(std::string_view what, std::string_view text) {
  auto v = ParseInteger(text);
  if (!v || *v < INT_MIN || *v > INT_MAX)
    throw ConsoleError(std::string(what) + ": expected a whole number, got \"" + std::string(text) + "\"");
  return static_cast<int>(*v);
}

bool NeedBool(std::string_view what, std::string_view text) {
  auto v = ParseBool(text);
  if (!v) throw ConsoleError(std::string(what) + ": expected true or false, got \"" + std::string(text) + "\"");
  return *v;
}

// Reads through the registry getter, so no widget header is needed. A field the class does not
// register is an error here, not a default value.
Json NeedFieldValue(const Component& c, const char* field) {
  const FieldInfo* f = c.Class().FindField(field);
  if (!f) throw ConsoleError(c.Class().name + " has no field " + field);
  return f->get(c);
}

// `error` is looked at only after CallOp returns false. It may still be empty then, and the
// message sends the reader to the debug log.
void CallOrThrow(Console& console, Component& c, const std::string& op, const OpArg& arg) {
  std::string error;
  if (!console.GetEngine().Objects().CallOp(c, op, arg, error))
    throw ConsoleError(c.Class().name + "." + op + " on \"" + c.GetEntity()->Path() +
                       "\" failed: " + (error.empty() ? std::string("see the debug log") : error));
}

// The first of `classes` (registry names) on the object, so widgets need no headers here.
Component* FindWidget(Entity& e, std::initializer_list<const char*> classes, const ClassInfo** which = nullptr) {
  // The order of `classes` is a priority: an object with both a Button and a Toggle yields the
  // Button for click. A name that is not registered is skipped, so without a UI module the result
  // is simply null.
  for (const char* name : classes)
    if (const ClassInfo* cls = Registry::Get().Find(name))
      if (Component* c = e.GetComponent(*cls)) {
        // `which` is written only on a match, so a caller must set it to null beforehand if it
        // reads it after a failure.
        if (which) *which = cls;
        return c;
      }
  return nullptr;
}

// A finger can only press a widget that is shown and accepts input.
void CheckPressable(Entity& e, Component& widget) {
  std::string what = "cannot press \"" + e.Path() + "\": ";
  if (!e.ActiveInHierarchy()) throw ConsoleError(what + "it is not active in the hierarchy");
  if (!widget.Enabled()) throw ConsoleError(what + "its " + widget.Class().name + " is disabled");
  // This throws when the class has no "interactable" field, so a widget class added to click,
  // slide or type must register one. A value that is not a boolean does not block the press.
  Json flag = NeedFieldValue(widget, "interactable");
  if (flag.is_boolean() && !flag.get<bool>()) throw ConsoleError(what + "it is not interactable");
}

// The whole argument is the path, so object names with spaces need no quotes here. Both classes
// are driven by an operation of the same name, "Press".
void Click(Console& console, std::string_view args) {
  Entity& e = console.ResolvePath(args);
  Component* button = FindWidget(e, {"Button", "Toggle"});
  if (!button) throw ConsoleError("\"" + e.Path() + "\" has no Button or Toggle to click");
  CheckPressable(e, *button);
  CallOrThrow(console, *button, "Press", {});
}

// The value is the last word and the path is what stands before it, so "slide Canvas/Volume Bar
// 0.5" gives the path "Canvas/Volume Bar" and the value 0.5.
void Slide(Console& console, std::string_view args) {
  std::string_view path, value;
  if (!SplitLastWord(args, path, value)) throw ConsoleError("usage: slide PATH VALUE");
  float v = static_cast<float>(NeedNumber("slide", value));
  Entity& e = console.ResolvePath(path);
  const ClassInfo* cls = nullptr;
  Component* widget = FindWidget(e, {"Slider", "ScrollView"}, &cls);
  if (!widget) throw ConsoleError("\"" + e.Path() + "\" has no Slider or ScrollView");
  CheckPressable(e, *widget);
  // The operation name follows the class that FindWidget reported. The number is passed on as
  // given; no range is applied here.
  CallOrThrow(console, *widget, cls->name == "Slider" ? "SetValue" : "SetNormalizedPosition", OpArg(v));
}

// Here the path is the first word, because the text after it may hold spaces. A path with spaces
// must therefore be quoted, unlike in click and slide.
void Type(Console& console, std::string_view args) {
  std::string path;
  std::string_view rest = args;
  if (!TakeWord(rest, path)) throw ConsoleError("usage: type PATH TEXT");
  std::string text = Unquote(Trim(rest));
  // TakeWord has already removed the quotes and ResolvePath unquotes its input, so the path is
  // quoted again to arrive unchanged.
  Entity& e = console.ResolvePath(Quote(path));
  Component* field = FindWidget(e, {"InputField"});
  if (!field) throw ConsoleError("\"" + e.Path() + "\" has no InputField");
  CheckPressable(e, *field);
  // Typed text, then the keyboard closes.
  CallOrThrow(console, *field, "SetText", OpArg(text));
  CallOrThrow(console, *field, "EndEdit", {});
}

void Call(Console& console, std::string_view args) {
  std::string_view argText;
  std::string target = Console::SplitTarget(args, argText);
  if (target.empty()) throw ConsoleError("usage: call [PATH:]CLASS.OPERATION [ARG]");
  Console::Member m = console.ResolveMember(target);
  const OpInfo* op = m.component->Class().FindOp(m.member);
  if (!op) throw ConsoleError(m.component->Class().name + " has no operation \"" + m.member + "\"");
  std::string what = m.component->Class().name + "." + op->name;
  // Presence of the argument is settled before conversion. To pass an empty string, write "" on
  // the line: those two characters make argText non-empty, and Unquote then reduces them to
  // nothing.
  if (op->arg == ArgKind::None && !argText.empty()) throw ConsoleError(what + " takes no argument");
  if (op->arg != ArgKind::None && argText.empty())
    throw ConsoleError(what + " takes " + (op->arg == ArgKind::Int ? "an " : "a ") + ArgKindName(op->arg) +
                       " argument");
  OpArg arg;
  switch (op->arg) {
    case ArgKind::None: break;
    case ArgKind::Int: arg = NeedInt(what, argText); break;
    case ArgKind::Float: arg = static_cast<float>(NeedNumber(what, argText)); break;
    case ArgKind::Bool: arg = NeedBool(what, argText); break;
    case ArgKind::String: arg = Unquote(argText); break;
    case ArgKind::Object:
      // The bare word null passes a null object; the cast gives both branches the type Entity*. An
      // object really named null can still be reached by quoting it, since the quoted text differs
      // from the bare word.
      arg = argText == "null" ? static_cast<Entity*>(nullptr) : &console.ResolvePath(argText);
      break;
  }
  CallOrThrow(console, *m.component, op->name, arg);
}

// The text after `set field TARGET` as the new value: JSON when it parses, else the text.
Json NewFieldValue(Console& console, Component& c, const std::string& member, std::string_view text) {
  // The present value serves as a type hint below. Reading it also checks the member path, so a
  // wrong field or index throws before anything is written.
  Json old = console.ReadField(c, member);
  std::string plain = Unquote(text);
  Json value;
  try {
    // 5, true and [1,2] become a number, a boolean and a list, while Hello world does not parse
    // and is kept as plain text.
    value = Json::parse(text);
  } catch (const std::exception&) {
    value = plain;
  }
  // A text field takes the words as they stand: `set field Hud.title 100` sets "100".
  if (old.is_string() && !value.is_string()) value = plain;
  // An object reference may be given as any console PATH.
  const FieldInfo* f = c.Class().FindField(member);
  // The lookup uses the whole member text, so a path into a value, such as "slots[2]", finds no
  // field and leaves `type` empty. The old value alone then tells whether the slot holds a
  // reference.
  std::string type = f ? f->typeName : "";
  // An unset reference may read as null, which says nothing about its kind, so the declared type
  // is consulted as well.
  bool refSlot = IsObjectRef(old) || type == "object" || type == "component";
  // Only non-empty strings are looked up as paths. null, an empty string and a value already in
  // {"$id", "path"} form pass through unchanged.
  auto toRef = [&](Json& v) {
    if (v.is_string() && !v.get<std::string>().empty()) {
      Entity& e = console.ResolvePath(Quote(v.get<std::string>()));
      v = Json{{"$id", e.Id()}, {"path", e.Path()}};
    }
  };
  if (refSlot)
    toRef(value);
  else if ((type == "list of object" || type == "list of component") && value.is_array())
    for (auto& v : value) toRef(v);
  return value;
}

void SetField(Console& console, std::string_view args) {
  std::string_view valueText;
  std::string target = Console::SplitTarget(args, valueText);
  if (target.empty() || valueText.empty()) throw ConsoleError("usage: set field [PATH:]CLASS.FIELD VALUE");
  Console::Member m = console.ResolveMember(target);
  // The new value is built completely before WriteField starts, so a reference path that matches
  // no object leaves the field as it was.
  console.WriteField(*m.component, m.member, NewFieldValue(console, *m.component, m.member, valueText));
}

// Key and type are single words, quoted if they hold spaces; the rest of the line is the value.
// The number is converted before the store is called, so a bad value or an unknown type stores
// nothing.
void SetPref(Console& console, std::string_view args) {
  std::string key, type;
  std::string_view rest = args;
  if (!TakeWord(rest, key) || !TakeWord(rest, type)) throw ConsoleError("usage: set pref KEY int|float|string VALUE");
  rest = Trim(rest);
  SettingsStore& store = console.GetEngine().Store();
  if (type == "int")
    store.SetInt(key, NeedInt("set pref " + key, rest));
  else if (type == "float")
    store.SetFloat(key, static_cast<float>(NeedNumber("set pref " + key, rest)));
  else if (type == "string")
    store.SetString(key, Unquote(rest));
  else
    throw ConsoleError("set pref: the type must be int, float or string, got \"" + type + "\"");
}

void SetActive(Console& console, std::string_view args) {
  std::string_view path, flag;
  if (!SplitLastWord(args, path, flag)) throw ConsoleError("usage: set active PATH true|false");
  // The flag is checked before the path is searched. The search by name does not look at the
  // active state, so an object that is switched off can be found and switched on again.
  bool on = NeedBool("set active", flag);
  console.ResolvePath(path).SetActive(on);
}

void SetTimescale(Console& console, std::string_view args) {
  double v = NeedNumber("set timescale", args);
  // Zero is accepted; only a negative scale is refused.
  if (v < 0) throw ConsoleError("set timescale: the scale cannot be negative");
  console.GetEngine().GetTime().timeScale = static_cast<float>(v);
}

void Wait(Console& console, std::string_view args) {
  double seconds = NeedNumber("wait", args);
  if (seconds < 0) throw ConsoleError("wait: the time cannot be negative");
  long long frames = console.FramesFor(seconds);
  // Caps the run at 100 million frames, which at 1/60 s per frame is about 19 days of engine time.
  if (frames > 100'000'000) throw ConsoleError("wait: " + std::string(args) + " s is too long a wait");
  console.RunFrames(frames);
}

void Frames(Console& console, std::string_view args) {
  auto n = ParseInteger(args);
  // Zero is valid and runs no frame. A count above the limit gets the same message as text that is
  // no number.
  if (!n || *n < 0 || *n > 100'000'000)
    throw ConsoleError("frames: expected a whole number from 0, got \"" + std::string(args) + "\"");
  console.RunFrames(*n);
}

void ClockAdvance(Console& console, std::string_view args) {
  double hours = NeedNumber("clock advance", args);
  // Shift takes seconds relative to the present clock: 1.5 hours is 5400. A negative number is not
  // refused and shifts by a negative amount.
  console.GetEngine().Clock().Shift(hours * 3600.0);
}

void ClockSet(Console& console, std::string_view args) {
  auto when = DeviceClock::Parse(Unquote(args));
  if (!when) throw ConsoleError("clock set: expected a date and time such as 2026-01-01T12:00:00");
  DeviceClock& clock = console.GetEngine().Clock();
  // The clock is moved by a difference, not set outright: from 10:00 to 12:00 on the same day the
  // shift is 7200 seconds.
  clock.Shift(static_cast<double>(*when - clock.Now()));
}

void Load(Console& console, std::string_view args) {
  std::string name = Unquote(args);
  if (name.empty()) throw ConsoleError("usage: load SCENE");
  Engine& engine = console.GetEngine();
  if (!engine.Scenes().LoadSceneNow(name)) throw ConsoleError("scene \"" + name + "\" not loaded: " + engine.Scenes().LastLoadError());
}

// The object's own flag is reported before its parent's, so an object switched off under an
// inactive parent reads "inactive". The last case means that only an ancestor holds it back.
std::string ActiveFlag(const Entity& e) {
  if (e.ActiveInHierarchy()) return "active";
  if (!e.ActiveSelf()) return "inactive";
  return "active, parent inactive";
}

// Prints one line per object, parent before children, indented two spaces per level, for example "
// Title [active] Text "Score"" at depth 1. `name` is separate from the entity so that the top line
// can show a full path.
void PrintObject(std::ostream& out, const Entity& e, int depth, const std::string& name) {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += name;
  line += " [";
  line += ActiveFlag(e);
  line += ']';
  std::string comps;
  for (auto& c : e.Components()) {
    // Components that are no longer alive are left out, as are such children below.
    if (!c->IsAlive()) continue;
    std::string item = c->Class().name;
    if (!c->Enabled()) item += " (disabled)";
    if (c->Class().name == "Text")
      if (const FieldInfo* f = c->Class().FindField("text"))
        if (Json t = f->get(*c); t.is_string()) {
          item += ' ';
          item += Quote(t.get<std::string>());
        }
    AppendItem(comps, item);
  }
  if (!comps.empty()) {
    line += ' ';
    line += comps;
  }
  out << line << '\n';
  for (auto& child : e.Children())
    if (child->IsAlive()) PrintObject(out, *child, depth + 1, child->Name());
}

void Tree(Console& console, std::string_view args) {
  // With a path, only that subtree is printed, from depth 0 and headed by the full path. Otherwise
  // roots start at depth 1, under their scene's line.
  if (!args.empty()) {
    Entity& e = console.ResolvePath(args);
    PrintObject(console.Out(), e, 0, e.Path());
    return;
  }
  for (Scene* s : console.GetEngine().Scenes().LoadedScenes()) {
    console.Out() << "scene " << s->Name() << '\n';
    for (auto& root : s->Roots())
      if (root->IsAlive()) PrintObject(console.Out(), *root, 1, root->Name());
  }
}

void Help(Console& console, std::string_view) {
  std::string line = "commands:";
  for (auto& name : Console::CommandNames()) line += " " + name + ",";
  // Each name was added with a comma after it, so the last comma is overwritten by the line break.
  line.back() = '\n';
  line += "get forms:";
  for (auto& name : Console::GetNames()) line += " " + name + ",";
  line.back() = '\n';
  console.Out() << line << "docs/console.md describes them\n";
}

}  // namespace

// Two-word names work beside their first word because the longest registered name wins: "set pref"
// is found before the plain "set" entry added at the end. Assigning through [] replaces a handler
// already stored under that name.
void AddBuiltinCommands(Tables& t) {
  auto& c = t.commands;
  c["wait"] = Wait;
  c["frames"] = Frames;
  c["click"] = Click;
  c["slide"] = Slide;
  c["type"] = Type;
  c["call"] = Call;
  c["set pref"] = SetPref;
  c["set active"] = SetActive;
  c["set field"] = SetField;
  c["set timescale"] = SetTimescale;
  c["get"] = [](Console& console, std::string_view args) {
    // Scenes, fields and settings are read by the get forms behind Read; this entry only prints
    // the resulting line.
    if (args.empty()) throw ConsoleError("usage: get FORM (see help)");
    console.Out() << console.Read(args).Line() << '\n';
  };
  c["clock advance"] = ClockAdvance;
  c["clock set"] = ClockSet;
  c["app pause"] = [](Console& console, std::string_view args) {
    NoArgs("app pause", args);
    console.GetEngine().SetApplicationPaused(true);
  };
  c["app resume"] = [](Console& console, std::string_view args) {
    NoArgs("app resume", args);
    console.GetEngine().SetApplicationPaused(false);
  };
  c["load"] = Load;
  c["tree"] = Tree;
  c["echo"] = [](Console& console, std::string_view args) { console.Out() << Unquote(args) << '\n'; };
  c["help"] = Help;
  // The first word alone: a clear message instead of "unknown command".
  for (const char* group : {"set", "clock", "app"})
    c[group] = [group](Console&, std::string_view args) {
      // The list is built when the handler runs, so forms that modules registered later are
      // included. The trailing space in the prefix keeps the bare group word out: for "clock", the
      // entries here contribute "advance" and "set".
      std::string forms;
      for (auto& name : Console::CommandNames())
        if (name.rfind(std::string(group) + " ", 0) == 0) AppendItem(forms, name.substr(name.find(' ') + 1), "|");
      throw ConsoleError(std::string("unknown form \"") + group + " " + std::string(args) + "\"; use " + group + " " +
                         forms);
    };
}

}  // namespace outpost::console
