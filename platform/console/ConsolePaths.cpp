// How the console finds objects, components and fields from the text of a line.
#include <algorithm>
#include <functional>

#include "platform/console/Console.h"
#include "platform/console/ConsoleText.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace outpost {

using console::IsObjectRef;
using console::Quote;
using console::Trim;
using console::Unquote;

namespace {
// Turns the text of a command line into objects, components and field values. ResolvePath and
// ResolveMember call each other: a path may name an object-reference field, and the component
// holding that field may itself be given by a path. Field access parses the text into steps, uses
// the first to pick a registry field and walks the rest through a JSON copy of its value; a write
// puts the whole changed copy back. Paths are searched afresh in the loaded scenes on each call,
// and an ambiguous one throws ConsoleError with the candidates instead of picking one.
constexpr size_t kNpos = std::string_view::npos;

// Position of the ':' that starts "CLASS." with a registered CLASS, or npos.
size_t ClassColon(std::string_view text) {
  // Object names may hold colons too, so each colon is tried in turn. With Hud registered and
  // "1:Hud" not, "Panel:1:Hud.title" passes over the first colon and returns the second.
  for (size_t i = text.find(':'); i != kNpos; i = text.find(':', i + 1)) {
    std::string_view tail = text.substr(i + 1);
    size_t dot = tail.find('.');
    if (dot != kNpos && dot > 0 && Registry::Get().Find(tail.substr(0, dot))) return i;
  }
  return kNpos;
}

// Sorting keeps the message the same whatever order the search found the objects in. Past five
// paths the list ends in "...".
std::string ListPaths(const std::vector<Entity*>& objects) {
  std::vector<std::string> paths;
  for (Entity* e : objects) paths.push_back(e->Path());
  std::sort(paths.begin(), paths.end());
  std::string out;
  for (size_t i = 0; i < paths.size() && i < 5; ++i) console::AppendItem(out, paths[i]);
  if (paths.size() > 5) out += ", ...";
  return out;
}

// An object with two components of the class is listed once, at its first place in the order.
// Components without an entity are dropped.
std::vector<Entity*> DistinctObjects(const std::vector<Component*>& comps) {
  std::vector<Entity*> out;
  for (Component* c : comps)
    if (c->GetEntity() && std::find(out.begin(), out.end(), c->GetEntity()) == out.end()) out.push_back(c->GetEntity());
  return out;
}

// An empty key is what marks an index step, which is unambiguous because the parser refuses empty
// names.
struct FieldStep {
  std::string key;  // a member name, or empty for an index
  size_t index = 0;
};

// "levelButtons[6]" -> levelButtons, [6]; "_Weapons[1].weaponPrice" -> _Weapons, [1], weaponPrice.
std::vector<FieldStep> ParseFieldPath(std::string_view text) {
  std::vector<FieldStep> steps;
  size_t i = 0;
  // Only builds the error; the place that calls it must throw it.
  auto bad = [&](const std::string& why) {
    return ConsoleError("bad field path \"" + std::string(text) + "\": " + why);
  };
  // Reads up to the next '.', '[' or ']' and moves the shared `i` there. An empty name, as in
  // "a..b" or a path starting with '[', is an error.
  auto readName = [&] {
    size_t start = i;
    while (i < text.size() && text[i] != '.' && text[i] != '[' && text[i] != ']') ++i;
    if (i == start) throw bad("a name is missing");
    steps.push_back({std::string(text.substr(start, i - start)), 0});
  };
  // A path must begin with a name, so steps.front().key is set in any result. ReadField and
  // WriteField rely on that.
  readName();
  while (i < text.size()) {
    if (text[i] == '.') {
      ++i;
      readName();
    } else if (text[i] == '[') {
      size_t close = text.find(']', i);
      if (close == kNpos) throw bad("no closing ]");
      auto n = console::ParseInteger(text.substr(i + 1, close - i - 1));
      if (!n || *n < 0) throw bad("an index must be a whole number from 0");
      steps.push_back({"", static_cast<size_t>(*n)});
      i = close + 1;
    } else {
      throw bad("unexpected ']'");
    }
  }
  return steps;
}

// Writes only the first `count` steps, so a message can name the part that was reached: for class
// Shop and "_Weapons[1].weaponPrice", a count of 2 gives "Shop._Weapons[1]".
std::string StepsText(const std::string& className, const std::vector<FieldStep>& steps, size_t count) {
  std::string out = className;
  for (size_t i = 0; i < count && i < steps.size(); ++i)
    out += steps[i].key.empty() ? "[" + std::to_string(steps[i].index) + "]" : "." + steps[i].key;
  return out;
}

const FieldInfo& FindFieldOrThrow(const Component& c, const std::string& name) {
  if (const FieldInfo* f = c.Class().FindField(name)) return *f;
  std::string known;
  for (const FieldInfo* f : c.Class().AllFields()) console::AppendItem(known, f->name);
  throw ConsoleError(c.Class().name + " has no field \"" + name + "\"" +
                     (known.empty() ? std::string(" (it has none)") : " (its fields: " + known + ")"));
}

// Walks `root` along steps[1..]; returns the value's address inside `root`.
Json* Walk(Json& root, const std::string& className, const std::vector<FieldStep>& steps) {
  Json* at = &root;
  // Starts at 1 because step 0 already chose the field whose value is `root`.
  for (size_t i = 1; i < steps.size(); ++i) {
    const FieldStep& s = steps[i];
    if (s.key.empty()) {
      if (!at->is_array())
        throw ConsoleError(StepsText(className, steps, i) + " is not a list, so it has no [" + std::to_string(s.index) +
                           "]");
      // An index equal to the size is refused too, so a write can replace an element but not
      // append one.
      if (s.index >= at->size())
        throw ConsoleError(StepsText(className, steps, i + 1) + ": index " + std::to_string(s.index) +
                           " is out of range (the list holds " + std::to_string(at->size()) + ")");
      at = &(*at)[s.index];
    } else {
      // A reference is stored as a JSON object but counts as a single value here, so its "$id"
      // cannot be reached or changed on its own.
      if (!at->is_object() || IsObjectRef(*at))
        throw ConsoleError(StepsText(className, steps, i) + " is not a record, so it has no member \"" + s.key + "\"");
      // Uses find because operator[] on a JSON object would add the missing member instead of
      // reporting it.
      auto it = at->find(s.key);
      if (it == at->end()) throw ConsoleError(StepsText(className, steps, i) + " has no member \"" + s.key + "\"");
      at = &*it;
    }
  }
  // The pointer leads into `root` and is valid only while that value lives and keeps its
  // structure.
  return at;
}
}  // namespace

const ClassInfo& Console::NeedClass(std::string_view name) {
  if (const ClassInfo* cls = Registry::Get().Find(name)) return *cls;
  throw ConsoleError("this build has no " + std::string(name) + " class");
}

std::string Console::SplitTarget(std::string_view text, std::string_view& rest) {
  text = Trim(text);
  if (!text.empty() && text.front() == '"') {
    std::string word;
    console::TakeWord(text, word);
    rest = Trim(text);
    return word;
  }
  size_t colon = ClassColon(text);
  // The search for the blank that ends the target starts at the class colon, which keeps spaces in
  // the path: "Main Menu:Hud.title Hello all" splits into "Main Menu:Hud.title" and "Hello all".
  // Without such a colon the first blank ends the target.
  size_t end = colon == kNpos ? 0 : colon;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  rest = Trim(text.substr(end));
  return std::string(text.substr(0, end));
}

Console::Member Console::ResolveMember(std::string_view raw) const {
  std::string target = Unquote(Trim(raw));
  // The views below point into `target`, so it has to stay unchanged until the function returns.
  std::string_view text = target;
  Member m;
  size_t colon = ClassColon(text);
  if (colon != kNpos) {
    Entity& e = ResolvePath(text.substr(0, colon));
    std::string_view tail = text.substr(colon + 1);
    // ClassColon accepts a colon only when a dot follows the class name, so `dot` is a valid
    // position here.
    size_t dot = tail.find('.');
    const ClassInfo& cls = NeedClass(tail.substr(0, dot));
    m.component = e.GetComponent(cls);
    if (!m.component) throw ConsoleError("\"" + e.Path() + "\" has no " + cls.name);
    m.member = std::string(tail.substr(dot + 1));
  } else {
    size_t dot = text.find('.');
    if (dot == kNpos || dot == 0 || dot + 1 >= text.size())
      throw ConsoleError("expected CLASS.NAME or PATH:CLASS.NAME, got \"" + target + "\"");
    std::string className(text.substr(0, dot));
    const ClassInfo* cls = Registry::Get().Find(className);
    if (!cls) throw ConsoleError("no class named \"" + className + "\"");
    auto comps = engine_.Objects().FindComponents(*cls, true);
    if (comps.empty()) throw ConsoleError("no " + className + " in the loaded scenes");
    // Components are counted, not objects: two on the same object are still ambiguous, although
    // the message lists that object once.
    if (comps.size() > 1)
      throw ConsoleError(std::to_string(comps.size()) + " components of class " + className +
                         " in the loaded scenes (on " + ListPaths(DistinctObjects(comps)) +
                         "); name one as PATH:" + className + "." + std::string(text.substr(dot + 1)));
    m.component = comps.front();
    m.member = std::string(text.substr(dot + 1));
  }
  // Catches "PATH:CLASS." with nothing behind the dot; the branch without a path has refused that
  // already.
  if (m.member.empty()) throw ConsoleError("nothing after the class name in \"" + target + "\"");
  return m;
}

Json Console::ReadField(const Component& c, std::string_view fieldPath) const {
  auto steps = ParseFieldPath(fieldPath);
  const FieldInfo& field = FindFieldOrThrow(c, steps.front().key);
  Json whole = field.get(c);
  // Walk points into the local copy, so the result is copied out before `whole` is destroyed.
  return *Walk(whole, c.Class().name, steps);
}

void Console::WriteField(Component& c, std::string_view fieldPath, const Json& value) const {
  auto steps = ParseFieldPath(fieldPath);
  const FieldInfo& field = FindFieldOrThrow(c, steps.front().key);
  // The registry sets whole fields, so a change to one element reads the complete value, replaces
  // that part and writes everything back.
  Json whole = field.get(c);
  *Walk(whole, c.Class().name, steps) = value;
  CodecContext ctx;
  ctx.engine = &engine_;
  ctx.scene = c.GetEntity() ? c.GetEntity()->OwnerScene() : nullptr;
  field.set(c, whole, ctx);
  // Problems found while decoding are gathered in the context, so they must be checked after set
  // and are joined into one error.
  if (!ctx.errors.empty()) {
    std::string all;
    for (auto& e : ctx.errors) console::AppendItem(all, e, "; ");
    throw ConsoleError("cannot set " + c.Class().name + "." + std::string(fieldPath) + ": " + all);
  }
}

// `text` serves only the messages. A null value, a value of another kind and an id that finds no
// object each get their own error.
Entity& Console::ObjectFieldTarget(const Member& m, std::string_view text) const {
  Json v = ReadField(*m.component, m.member);
  if (IsObjectRef(v)) {
    if (Entity* e = engine_.Objects().FindById(v["$id"].get<uint64_t>())) return *e;
    throw ConsoleError("\"" + std::string(text) + "\" refers to an object that is gone or is a template");
  }
  if (v.is_null()) throw ConsoleError("\"" + std::string(text) + "\" refers to no object");
  throw ConsoleError("\"" + std::string(text) + "\" is not an object reference (it holds " + console::FormatJson(v) +
                     ")");
}

std::vector<Entity*> Console::MatchNames(std::string_view text) const {
  // A leading '/' ties the path to a scene root, so "/Canvas/Title" needs a Canvas without a
  // parent, while "Canvas/Title" matches at any depth.
  bool anchored = !text.empty() && text.front() == '/';
  if (anchored) text.remove_prefix(1);
  std::vector<std::string_view> names;
  for (size_t start = 0;;) {
    size_t slash = text.find('/', start);
    std::string_view name = text.substr(start, slash == kNpos ? kNpos : slash - start);
    // Also refuses "A//B" and a trailing slash, which would otherwise ask for an object without a
    // name.
    if (name.empty()) throw ConsoleError("empty object name in path \"" + std::string(text) + "\"");
    names.push_back(name);
    if (slash == kNpos) break;
    start = slash + 1;
  }
  std::vector<Entity*> found;
  std::function<void(Entity*)> visit = [&](Entity* e) {
    // An object that is not alive ends the search of its whole subtree.
    if (!e->IsAlive()) return;
    const Entity* at = e;
    size_t i = names.size();
    // Compares from the last name upwards through the parents. For "Canvas/Title" the object must
    // be called Title and its parent Canvas.
    while (i > 0 && at && at->Name() == names[i - 1]) {
      at = at->Parent();
      --i;
    }
    // `i` is 0 once the names are used up; an anchored path also needs `at` to be null, meaning no
    // parent is left above the match.
    if (i == 0 && (!anchored || !at)) found.push_back(e);
    for (auto& child : e->Children()) visit(child.get());
  };
  for (Scene* s : engine_.Scenes().LoadedScenes())
    for (auto& root : s->Roots()) visit(root.get());
  return found;
}

Entity& Console::ResolvePath(std::string_view raw) const {
  std::string path = Unquote(Trim(raw));
  if (path.empty()) throw ConsoleError("a path is missing");
  std::string_view text = path;

  size_t colon = ClassColon(text);
  if (colon != kNpos) return ObjectFieldTarget(ResolveMember(text), text);

  // The dot must come before the first slash, so "Canvas/Hud.1" remains a path of names. A dotted
  // name whose first part is no registered class is searched by name as well.
  size_t dot = text.find('.'), slash = text.find('/');
  if (dot != kNpos && (slash == kNpos || dot < slash) && Registry::Get().Find(text.substr(0, dot)))
    return ObjectFieldTarget(ResolveMember(text), text);

  std::vector<Entity*> byClass;
  if (slash == kNpos)
    if (const ClassInfo* cls = Registry::Get().Find(text)) {
      byClass = DistinctObjects(engine_.Objects().FindComponents(*cls, true));
      // When one object carries the class, it wins over objects that merely have that name.
      if (byClass.size() == 1) return *byClass.front();
    }
  // A class with no component or several falls back to object names.
  std::vector<Entity*> byName = MatchNames(text);
  if (byName.size() == 1) return *byName.front();
  // Reached when the names gave no single match either; several carriers of the class are then
  // reported ahead of the name results.
  if (byClass.size() > 1)
    throw ConsoleError(std::to_string(byClass.size()) + " objects carry a " + path + " (" + ListPaths(byClass) +
                       "); a path must match one object");
  if (byName.empty()) throw ConsoleError("no object matches " + Quote(path));
  throw ConsoleError(Quote(path) + " matches " + std::to_string(byName.size()) + " objects (" + ListPaths(byName) +
                     "); a path must match one object");
}

}  // namespace outpost
