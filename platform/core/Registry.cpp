/*
 * Stores the class descriptions that the templates in Registry.h fill in, and answers lookups on
 * them. Registration hands a ClassInfo to Insert, which keeps it for the life of the program;
 * lookups of a field, an operation or a kinship then walk from a class up its base pointers. A
 * bound operation passes its argument through ConvertArg before the member is called, and a
 * Sequence it returns goes to StartReturnedSequence. Registration takes no lock, so it must be
 * over before other threads read.
 */
#include "platform/core/Registry.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"

namespace outpost {

Registry& Registry::Get() {
  // The class database: classes are added by registration, never changed or removed.
  // immutable: filled before an engine uses a class, only read afterwards
  static Registry r;
  return r;
}

ClassInfo& Registry::Insert(std::unique_ptr<ClassInfo> info) {
  auto it = byName_.find(info->name);
  if (it != byName_.end()) {
    // Registering twice (two module lists naming one class) keeps the first.
    return *it->second;
  }
  ClassInfo& ref = *info;
  // The list holds plain pointers, which stay good when the map grows because each ClassInfo sits
  // in its own heap block.
  ordered_.push_back(&ref);
  byName_.emplace(ref.name, std::move(info));
  return ref;
}

const ClassInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

void FatalUnregistered(const char* typeName) {
  std::fprintf(stderr, "Registry: component type %s is used but was never registered\n", typeName);
  std::abort();
}

const FieldInfo* ClassInfo::FindField(std::string_view n) const {
  for (const ClassInfo* k = this; k; k = k->base)
    for (const auto& f : k->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* ClassInfo::FindOp(std::string_view n) const {
  for (const ClassInfo* k = this; k; k = k->base)
    for (const auto& o : k->ops)
      if (o.name == n) return &o;
  return nullptr;
}

// Classes are compared by address, so two names registered for one C++ type are different classes
// here unless linked through base.
bool ClassInfo::IsA(const ClassInfo& other) const {
  for (const ClassInfo* k = this; k; k = k->base)
    if (k == &other) return true;
  return false;
}

// The chain is gathered from derived to base and then read backwards. A name declared in both a
// class and its base appears twice, the base's first.
std::vector<const FieldInfo*> ClassInfo::AllFields() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* k = this; k; k = k->base) chain.push_back(k);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  return "?";
}

std::string OpArg::ToString() const {
  struct V {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const {
      char b[32];
      std::snprintf(b, sizeof b, "%g", f);
      return b;
    }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(Entity* e) const { return e ? e->Path() : "null"; }
  };
  return std::visit(V{}, value);
}

namespace detail {

// On success `out` holds the variant alternative that belongs to `kind`, which the std::get in
// ClassBuilder::Op relies on. On failure `out` is untouched and `error` is filled. An empty
// argument turns into zero, false, an empty string or a null object.
bool ConvertArg(const OpArg& in, ArgKind kind, OpArg& out, std::string& error) {
  const auto& v = in.value;
  switch (kind) {
    case ArgKind::None:
      out = {};
      return true;
    case ArgKind::Int:
      if (auto* i = std::get_if<int>(&v)) { out = *i; return true; }
      // Only a whole number passes: 3.0 becomes 3, while 2.5 truncates to 2, differs, and ends in
      // the error below.
      if (auto* f = std::get_if<float>(&v); f && static_cast<float>(static_cast<int>(*f)) == *f) { out = static_cast<int>(*f); return true; }
      if (auto* b = std::get_if<bool>(&v)) { out = *b ? 1 : 0; return true; }
      if (std::holds_alternative<std::monostate>(v)) { out = 0; return true; }
      break;
    case ArgKind::Float:
      if (auto* f = std::get_if<float>(&v)) { out = *f; return true; }
      if (auto* i = std::get_if<int>(&v)) { out = static_cast<float>(*i); return true; }
      if (std::holds_alternative<std::monostate>(v)) { out = 0.0f; return true; }
      break;
    case ArgKind::Bool:
      if (auto* b = std::get_if<bool>(&v)) { out = *b; return true; }
      if (auto* i = std::get_if<int>(&v)) { out = *i != 0; return true; }
      if (std::holds_alternative<std::monostate>(v)) { out = false; return true; }
      break;
    case ArgKind::String:
      if (auto* s = std::get_if<std::string>(&v)) { out = *s; return true; }
      if (std::holds_alternative<std::monostate>(v)) { out = std::string(); return true; }
      // Any other value is accepted as text: true arrives as "true" and an object as its path.
      out = in.ToString();
      return true;
    case ArgKind::Object:
      if (auto* e = std::get_if<Entity*>(&v)) { out = *e; return true; }
      if (std::holds_alternative<std::monostate>(v)) { out = static_cast<Entity*>(nullptr); return true; }
      break;
  }
  error = std::string("expected ") + ArgKindName(kind) + " argument, got \"" + in.ToString() + "\"";
  return false;
}

void StartReturnedSequence(Component& c, Sequence s) { c.StartSequence(std::move(s)); }

}  // namespace detail
}  // namespace outpost
