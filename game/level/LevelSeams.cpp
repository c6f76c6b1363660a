/*
 * Reaches components, operations and fields through the class registry by name, so callers need no
 * header of the target class. FindLive and OnObject yield a component, Call, GetField and SetField
 * act on it, and ObjectsOf and GetIntField decode what GetField returns. A failed component lookup
 * is a silent nullptr, while a missing field is logged through the key set behind LogOnce.
 */
#include "game/level/LevelSeams.h"

#include <charconv>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace outpost::level_seams {

Component* FindLive(Engine& engine, std::string_view className) {
  const ClassInfo* cls = Registry::Get().Find(className);
  if (!cls) return nullptr;
  for (Component* c : engine.FindComponents(*cls))
    if (c->IsRunning()) return c;
  return nullptr;
}

Component* OnObject(Entity* e, std::string_view className) {
  const ClassInfo* cls = Registry::Get().Find(className);
  if (!e || !cls) return nullptr;
  return e->GetComponent(*cls);
}

bool Call(Component& target, std::string_view op, const OpArg& arg, std::string_view who) {
  std::string error;
  if (target.GetEngine().CallOp(target, op, arg, error)) return true;
  LogLine(std::string(who) + ": " + target.Class().name + "." + std::string(op) + " failed: " + error);
  return false;
}

Json GetField(const Component& c, std::string_view field, std::string_view who) {
  const FieldInfo* f = c.Class().FindField(field);
  if (!f) {
    // The key joins caller, class and field, so two callers missing the same field get one line
    // each.
    LogOnce(std::string(who) + "/" + c.Class().name + "." + std::string(field),
            std::string(who) + ": " + c.Class().name + " has no field " + std::string(field) + "; step skipped");
    return nullptr;
  }
  return f->get(c);
}

bool SetField(Component& c, std::string_view field, const Json& value, std::string_view who) {
  const FieldInfo* f = c.Class().FindField(field);
  if (!f) {
    LogOnce(std::string(who) + "/" + c.Class().name + "." + std::string(field),
            std::string(who) + ": " + c.Class().name + " has no field " + std::string(field) + "; step skipped");
    return false;
  }
  CodecContext ctx;
  ctx.engine = &c.GetEngine();
  f->set(c, value, ctx);
  // A refused value shows only in ctx.errors, of which the first is logged.
  if (!ctx.errors.empty()) {
    LogLine(std::string(who) + ": " + c.Class().name + "." + std::string(field) + " = " + value.dump() +
            " refused: " + ctx.errors.front());
    return false;
  }
  return true;
}

std::vector<Entity*> ObjectsOf(Engine& engine, const Component& c, std::string_view field, std::string_view who) {
  std::vector<Entity*> out;
  Json j = GetField(c, field, who);
  auto add = [&](const Json& ref) {
    // Null from a missing field is no object, so it ends as an empty list.
    if (ref.is_object() && ref.contains("$id"))
      if (Entity* e = engine.FindById(ref["$id"].get<uint64_t>()); e && e->IsAlive()) out.push_back(e);
  };
  if (j.is_array())
    for (const Json& x : j) add(x);
  else
    add(j);
  return out;
}

int GetIntField(const Component& c, std::string_view field, std::string_view who, int fallback) {
  Json j = GetField(c, field, who);
  return j.is_number() ? j.get<int>() : fallback;
}

namespace {
std::unordered_set<std::string>& Seen() {
  static std::unordered_set<std::string> seen;
  return seen;
}
}  // namespace

void LogOnce(const std::string& key, const std::string& line) {
  // insert reports true in second only for a new key.
  if (Seen().insert(key).second) LogLine(line);
}

void ResetLogOnce() { Seen().clear(); }

// The whole text must be the number: "12" gives 12, while "12/30" stops at the slash and returns
// false with 12 already in out. Use out only after true.
bool ParseLabel(const Text& label, int& out) {
  const std::string& t = label.GetText();
  const char* end = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), end, out);
  return ec == std::errc() && p == end && !t.empty();
}

}  // namespace outpost::level_seams
