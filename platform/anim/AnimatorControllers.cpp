/*
 * Stores animator controllers by name and loads them from JSON when they are first asked for.
 * Scene sections and single files both pass through Read, and what it accepts ends up in Add. Find
 * looks in the library first, then for a file, and remembers names that failed so that the disk is
 * not tried again on each call.
 */
#include "platform/anim/AnimatorControllers.h"

#include <fstream>

#include "platform/core/Log.h"

namespace outpost {

namespace {
// The name becomes part of a file path, so separators, a leading dot and ".." are refused:
// "Door_2" passes, "../Door" does not.
bool IsSafeControllerName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.' || name.find("..") != std::string_view::npos) return false;
  for (char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                    ch == '-' || ch == '.' || ch == ' ';
    if (!ok) return false;
  }
  return true;
}
}  // namespace

const AnimatorController& AnimatorControllers::Add(AnimatorController controller) {
  // Copied first, because the controller is moved from before the key is used for the last time.
  std::string key = controller.name;
  auto& slot = byName_[key];
  // The heap object keeps its address when the map grows, but adding the same name again destroys
  // the old controller, and pointers to it with it.
  slot = std::make_unique<AnimatorController>(std::move(controller));
  // A name that failed earlier can be found again from here on.
  missing_.erase(key);
  return *slot;
}

bool AnimatorControllers::Read(const Json& j, AnimatorController& out, std::vector<std::string>& errors) {
  if (!j.is_object()) {
    errors.push_back("expected a controller record, got " + JsonTypeName(j));
    return false;
  }
  CodecContext ctx;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Marks where this key's errors begin, so that the loop below puts the key in front of those
    // alone.
    const size_t before = ctx.errors.size();
    if (it.key() == "states")
      Codec<std::vector<AnimState>>::Read(it.value(), out.states, ctx);
    else if (it.key() == "transitions")
      Codec<std::vector<AnimTransition>>::Read(it.value(), out.transitions, ctx);
    else if (it.key() == "defaultState")
      Codec<std::string>::Read(it.value(), out.defaultState, ctx);
    else
      ctx.Fail("unknown field \"" + it.key() + "\"");
    for (size_t e = before; e < ctx.errors.size(); ++e)
      if (ctx.errors[e].rfind("unknown field", 0) != 0) ctx.errors[e] = it.key() + ctx.errors[e];
  }
  for (auto& e : ctx.errors) errors.push_back(e);
  return ctx.errors.empty();
}

void AnimatorControllers::AddFromSection(const Json& section, std::vector<std::string>& errors) {
  if (section.is_null()) return;
  if (!section.is_object()) {
    errors.push_back("animatorControllers: expected a record of controllers by name, got " + JsonTypeName(section));
    return;
  }
  for (auto it = section.begin(); it != section.end(); ++it) {
    AnimatorController c;
    c.name = it.key();
    std::vector<std::string> local;
    // A description with errors is left out whole, while the other entries of the section are
    // still added.
    if (Read(it.value(), c, local)) {
      Add(std::move(c));
      continue;
    }
    for (auto& e : local) errors.push_back("animatorControllers." + it.key() + ": " + e);
  }
}

const AnimatorController* AnimatorControllers::Find(std::string_view name) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second.get();
  if (contentDir_.empty() || !IsSafeControllerName(name) || missing_.find(name) != missing_.end()) return nullptr;
  const std::string path = contentDir_ + "/anim/" + std::string(name) + ".json";
  std::ifstream in(path);
  if (!in) {
    missing_.emplace(std::string(name), true);
    return nullptr;
  }
  // With exceptions turned off, a syntax error yields a discarded value, which is tested below
  // before Read sees it.
  Json j = Json::parse(in, nullptr, false);
  AnimatorController c;
  c.name = std::string(name);
  std::vector<std::string> errors;
  if (j.is_discarded()) errors.push_back("not valid JSON");
  if (errors.empty() && Read(j, c, errors)) return &Add(std::move(c));
  for (auto& e : errors) LogLine("AnimatorControllers: " + path + ": " + e);
  // Also noted for a file that exists but is faulty, so its errors are logged once and not at
  // every lookup.
  missing_.emplace(std::string(name), true);
  return nullptr;
}

}  // namespace outpost
