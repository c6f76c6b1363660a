/*
 * Reaches live components by class name through the registry, so a caller needs no header of the
 * class it talks to. Lookup goes from name to class info to the first component found, and a miss
 * at any stage becomes false, nullopt or an empty list, without a log line.
 */
#include "game/armoury/MenuHooks.h"

#include <charconv>

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

namespace {
Component* FirstOf(Engine& engine, std::string_view className) {
  const ClassInfo* cls = Registry::Get().Find(className);
  if (!cls) return nullptr;
  return engine.Objects().FindComponent(*cls);
}
}  // namespace

bool CallOnFirst(Engine& engine, std::string_view className, std::string_view op, const OpArg& arg) {
  Component* c = FirstOf(engine, className);
  if (!c) return false;
  std::string error;
  return engine.Objects().CallOp(*c, op, arg, error);
}

// Accepts only a JSON integer: a value held as 3.0 or "3" gives nullopt.
std::optional<int> ReadIntOfFirst(Engine& engine, std::string_view className, std::string_view field) {
  Component* c = FirstOf(engine, className);
  if (!c) return std::nullopt;
  const FieldInfo* f = c->Class().FindField(field);
  if (!f) return std::nullopt;
  Json v = f->get(*c);
  if (!v.is_number_integer()) return std::nullopt;
  return v.get<int>();
}

std::vector<Entity*> ReadObjectsOfFirst(Engine& engine, std::string_view className, std::string_view field) {
  std::vector<Entity*> out;
  Component* c = FirstOf(engine, className);
  if (!c) return out;
  const FieldInfo* f = c->Class().FindField(field);
  if (!f) return out;
  Json v = f->get(*c);
  // Anything that is not an object reference becomes nullptr instead of being dropped, so
  // positions still match the field's list.
  auto add = [&](const Json& ref) {
    if (ref.is_object() && ref.contains("$id") && ref["$id"].is_number_unsigned())
      out.push_back(engine.Objects().FindById(ref["$id"].get<uint64_t>()));
    else
      out.push_back(nullptr);
  };
  if (v.is_array())
    for (const Json& e : v) add(e);
  else
    add(v);
  return out;
}

// The end check refuses partial parses: "1500" gives 1500, "1500 C" and "+5" give nullopt, "-5"
// gives -5.
std::optional<int> ParseLabelInt(std::string_view text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

}  // namespace outpost
