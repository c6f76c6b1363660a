/*
 * Turns scene JSON into a Scene of entities and components, or into an error text and no scene.
 * Text goes through Parse and BuildParsed to BuildSections, which hands each listed object to
 * BuildObject; that lays the object's keys over its prefab's, creates components through the
 * Registry and recurses into children. Faults are gathered in errors_ so that one run can report
 * many, and a single one refuses the whole scene. Reads that must wait are queued in deferred_ and
 * run after the last object is built. Codec errors land in ctx_ first and move to errors_ with the
 * object and field named.
 */
#include "platform/core/SceneBuilder.h"

#include <set>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/FileText.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/WorldState.h"

namespace outpost {

namespace {
// Accepted names are put into file paths, so dots and slashes are refused and a name cannot step
// out of its directory: "../x" fails at its first character.
bool IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

const std::set<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",   "position",
                                           "rotation", "scale", "components", "children", "prefab"};
}  // namespace

void SceneBuilder::Fail(const std::string& objectPath, const std::string& message) {
  errors_.push_back(file_ + ": object '" + objectPath + "': " + message);
}

std::unique_ptr<Scene> SceneBuilder::Build(const std::string& name, int buildIndex, std::string& error) {
  if (!IsSafeName(name)) {
    error = "\"" + name + "\" is not a scene name";
    return nullptr;
  }
  std::string file = engine_.Config().contentDir + "/scenes/" + name + ".json";
  std::string text;
  if (!ReadFileText(file, text)) {
    error = "content/scenes/" + name + ".json: no such scene file";
    return nullptr;
  }
  file_ = "content/scenes/" + name + ".json";
  std::string parseError;
  std::shared_ptr<const Json> parsed = Parse(file, std::move(text), parseError);
  if (!parsed) {
    error = file_ + ": not valid JSON: " + parseError;
    return nullptr;
  }
  return BuildParsed(name, buildIndex, *parsed, error);
}

// With a cache, a file is parsed again only when its text differs from the stored text. A failed
// parse is stored too, as a null with its message, so the same bad text gives the same error
// without another attempt. The shared pointer keeps the document alive for the caller even if the
// entry is replaced.
std::shared_ptr<const Json> SceneBuilder::Parse(const std::string& file, std::string&& text, std::string& error) {
  auto parse = [&](const std::string& t, std::string& err) -> std::shared_ptr<const Json> {
    try {
      return std::make_shared<const Json>(Json::parse(t));
    } catch (const std::exception& e) {
      err = e.what();
      return nullptr;
    }
  };
  if (!cache_) return parse(text, error);
  auto it = cache_->files.find(file);
  if (it == cache_->files.end() || it->second.text != text) {
    SceneFileCache::Entry entry;
    entry.json = parse(text, entry.error);
    entry.text = std::move(text);
    it = cache_->files.insert_or_assign(file, std::move(entry)).first;
  }
  error = it->second.error;
  return it->second.json;
}

std::unique_ptr<Scene> SceneBuilder::BuildFromText(const std::string& name, int buildIndex, const std::string& text,
                                                   const std::string& file, std::string& error) {
  file_ = file;
  std::string parseError;
  std::shared_ptr<const Json> parsed = Parse(file, std::string(text), parseError);
  if (!parsed) {
    error = file_ + ": not valid JSON: " + parseError;
    return nullptr;
  }
  return BuildParsed(name, buildIndex, *parsed, error);
}

std::unique_ptr<Scene> SceneBuilder::BuildParsed(const std::string& name, int buildIndex, const Json& root,
                                                 std::string& error) {
  const std::string& file = file_;
  if (!root.is_object()) {
    error = file_ + ": a scene file holds one JSON object";
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(name, buildIndex);
  scene->file_ = file;
  ctx_ = CodecContext{};
  // Dropped so that this build looks at its prefab files again, whatever an earlier build by the
  // same builder stored.
  builtPrefabs_.clear();
  ctx_.engine = &engine_;
  ctx_.scene = scene.get();
  ctx_.deferred = &deferred_;

  // Every read checks its value, so nothing should throw; if a library call still does, the
  // scene is refused like any other bad file rather than ending the program.
  try {
    BuildSections(root, name, *scene);
  } catch (const std::exception& e) {
    errors_.push_back(file_ + ": cannot be read: " + e.what());
  }
  for (auto& e : ctx_.errors) errors_.push_back(e);

  if (!errors_.empty()) {
    // At most 20 messages are listed, then a count: 23 faults give 20 messages and "(3 more)".
    error = errors_.front();
    for (size_t i = 1; i < errors_.size() && i < 20; ++i) error += "\n" + errors_[i];
    if (errors_.size() > 20) error += "\n(" + std::to_string(errors_.size() - 20) + " more)";
    // Never activated: no creation or destruction steps run; the memory goes with the scene.
    for (auto& r : scene->roots_) engine_.Objects().State().SetSceneRecursive(r.get(), nullptr);
    return nullptr;
  }
  return scene;
}

// Builds the objects and templates, copies the sections that the scene loader allows, and then
// runs the deferred steps. A step must not queue another one, since the loop is walking deferred_
// at that moment.
void SceneBuilder::BuildSections(const Json& root, const std::string& name, Scene& scene) {
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& key = it.key();
    if (key == "objects" || key == "templates") {
      if (!it->is_array()) {
        errors_.push_back(file_ + ": \"" + key + "\" must be a list of objects");
        continue;
      }
      for (const Json& desc : *it) BuildObject(desc, scene, nullptr, key == "templates", "", 0);
    } else if (key == "name") {
      if (!it->is_string() || it->get<std::string>() != name)
        errors_.push_back(file_ + ": \"name\" must be \"" + name + "\"");
    } else if (engine_.Scenes().SectionAllowed(key)) {
      scene.sections_[key] = *it;
    } else {
      errors_.push_back(file_ + ": unknown section \"" + key + "\"");
    }
  }

  // References are resolved once every object exists.
  for (auto& step : deferred_) step();
}

// The depth counts prefab files that themselves start from a prefab. One that names itself at its
// top level is read at depths 0 to 8 and refused at 9.
const Json* SceneBuilder::PrefabBase(const Json& desc, const std::string& path, int depth) {
  if (depth > 8) {
    Fail(path, "prefabs nest too deep");
    return nullptr;
  }
  const Json& p = desc["prefab"];
  if (!p.is_string() || !IsSafeName(p.get<std::string>())) {
    Fail(path, "\"prefab\" must name a file of content/prefabs/");
    return nullptr;
  }
  const std::string& prefab = p.get_ref<const std::string&>();
  // A prefab placed many times in one scene is read once for it (a failed one is tried again,
  // so each object names the fault as it always did).
  if (depth == 0)
    if (auto it = builtPrefabs_.find(prefab); it != builtPrefabs_.end()) return it->second;
  const Json* expanded = ExpandedPrefab(prefab, path, depth);
  if (expanded && depth == 0) builtPrefabs_[prefab] = expanded;
  return expanded;
}

// Returns a pointer that outlives the call: into the shared cache if there is one, else into
// localPrefabs_. builtPrefabs_ and BuildObject hold on to it, so both maps must keep an entry's
// address when others are added.
const Json* SceneBuilder::ExpandedPrefab(const std::string& prefab, const std::string& path, int depth) {
  std::string text;
  std::string file = engine_.Config().contentDir + "/prefabs/" + prefab + ".json";
  if (!ReadFileText(file, text)) {
    Fail(path, "no prefab content/prefabs/" + prefab + ".json");
    return nullptr;
  }
  std::string parseError;
  std::shared_ptr<const Json> base = Parse(file, std::move(text), parseError);
  if (!base) {
    Fail(path, "prefab " + prefab + " is not valid JSON: " + parseError);
    return nullptr;
  }
  // The prefab's own prefabs, expanded once per parse of its file.
  if (cache_) {
    // Parse returns the same pointer while the file's text is unchanged, so equal pointers mean
    // the stored expansion came from this parse. The entry holds its source, which keeps a freed
    // address from being reused and matching by chance.
    auto it = cache_->prefabs.find(prefab);
    if (it != cache_->prefabs.end() && it->second.source == base) return &it->second.expanded;
  }
  Json inner;
  // The result points at `*base` or at `inner`, both held only by locals here, so it is copied
  // into a map before it is returned.
  const Json* e = ExpandPrefab(*base, inner, path, depth + 1);
  if (!e) return nullptr;
  if (cache_) {
    SceneFileCache::Expanded& entry = cache_->prefabs[prefab];
    entry.source = base;
    entry.expanded = *e;
    return &entry.expanded;
  }
  Json& kept = localPrefabs_[prefab];
  kept = *e;
  return &kept;
}

namespace {
// The object's own keys replace the prefab's; its components and children come after them.
Json Merged(const Json& base, const Json& own) {
  Json expanded = base;
  for (auto it = own.begin(); it != own.end(); ++it) {
    if (it.key() == "prefab") continue;
    // Components [A] in the prefab and [B] in the object give [A, B]. If the prefab's value is,
    // say, a string, push_back throws; BuildParsed catches that and refuses the scene.
    if ((it.key() == "components" || it.key() == "children") && expanded.contains(it.key()) && it->is_array()) {
      for (auto& x : *it) expanded[it.key()].push_back(x);
    } else {
      expanded[it.key()] = *it;
    }
  }
  expanded.erase("prefab");
  return expanded;
}
}  // namespace

const Json* SceneBuilder::ExpandPrefab(const Json& desc, Json& storage, const std::string& path, int depth) {
  if (!desc.contains("prefab")) return &desc;
  const Json* base = PrefabBase(desc, path, depth);
  if (!base) return nullptr;
  storage = Merged(*base, desc);
  return &storage;
}

// For a key that is not joined, gives the value Merged would leave, without a copy: the object's
// own, else the prefab's, else null. The object's "prefab" key is hidden when there is a base,
// just as Merged drops it.
const Json* SceneBuilder::ObjectDesc::Find(const char* key) const {
  if (auto it = own->find(key); it != own->end() && (!base || it.key() != "prefab")) return &*it;
  if (base)
    if (auto it = base->find(key); it != base->end()) return &*it;
  return nullptr;
}

// True when both sides have the key and the object's is a list. The prefab's type is not tested
// here; BuildObject does that before it reads the two lists one after the other.
bool SceneBuilder::ObjectDesc::Joined(const char* key) const {
  if (!base) return false;
  auto o = own->find(key);
  auto b = base->find(key);
  return o != own->end() && o->is_array() && b != base->end();
}

// Reports a fault and goes on where it can, so an object with an unknown component still has its
// other parts checked. Only a value that is no record, a failed prefab or a missing name gives up
// the object and its children.
void SceneBuilder::BuildObject(const Json& rawDesc, Scene& scene, Entity* parent, bool isTemplate,
                               const std::string& parentPath, int depth) {
  // Taken from the object's own record before the prefab is loaded, so an object named by its
  // prefab shows as "?" in messages, for instance "Canvas/?".
  std::string guessName = rawDesc.is_object() && rawDesc.contains("name") && rawDesc["name"].is_string()
                              ? rawDesc["name"].get<std::string>()
                              : "?";
  std::string path = parentPath.empty() ? guessName : parentPath + "/" + guessName;
  if (!rawDesc.is_object()) {
    Fail(path, "an object is a JSON record");
    return;
  }
  // The description is read in place, the object's own keys over its prefab's: copying the
  // prefab's description for each instance cost more than building the object.
  ObjectDesc desc{&rawDesc, nullptr};
  Json storage;
  if (rawDesc.contains("prefab")) {
    desc.base = PrefabBase(rawDesc, path, depth);
    if (!desc.base) return;
    // A prefab whose components or children are not a list cannot take the object's: the
    // merged copy fails as the file is read.
    for (const char* key : {"components", "children"})
      if (desc.Joined(key) && !(*desc.base)[key].is_array()) {
        storage = Merged(*desc.base, rawDesc);
        // With no base left, Find and Joined see a plain object, and the lists are not joined a
        // second time.
        desc = {&storage, nullptr};
        break;
      }
  }
  const Json* name = desc.Find("name");
  if (!name || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    Fail(path, "every object needs a \"name\"");
    return;
  }
  {
    std::set<std::string_view> unknown;  // reported in key order, as the merged record lists them
    for (auto it = rawDesc.begin(); it != rawDesc.end(); ++it)
      if (!kObjectKeys.count(it.key())) unknown.insert(it.key());
    if (desc.base)
      for (auto it = desc.base->begin(); it != desc.base->end(); ++it)
        if (!kObjectKeys.count(it.key())) unknown.insert(it.key());
    for (std::string_view key : unknown) Fail(path, "unknown key \"" + std::string(key) + "\"");
  }

  auto e = engine_.Objects().State().NewEntity(name->get<std::string>());
  e->scene_ = &scene;
  e->isTemplate_ = isTemplate;
  e->parent_ = parent;
  if (parent)
    parent->children_.push_back(e);
  else if (isTemplate)
    scene.templates_.push_back(e);
  else
    scene.roots_.push_back(e);

  CodecContext& ctx = ctx_;
  // Reads one key into a target, which keeps its default when the key is absent. Errors added by
  // the read move to errors_ with path and key in front; cutting ctx.errors back to its old length
  // keeps BuildParsed from reporting them again.
  auto property = [&](const char* key, auto& target) {
    const Json* value = desc.Find(key);
    if (!value) return;
    size_t before = ctx.errors.size();
    Codec<std::decay_t<decltype(target)>>::Read(*value, target, ctx);
    for (size_t i = before; i < ctx.errors.size(); ++i) Fail(path, std::string(key) + ": " + ctx.errors[i]);
    ctx.errors.resize(before);
  };
  // Read through a plain string so that the string codec is chosen, since the codec follows the
  // target's type.
  std::string tag = e->tag_;
  property("tag", tag);
  e->tag_ = tag;
  property("layer", e->layer_);
  property("active", e->activeSelf_);
  property("position", e->localPosition_);
  property("rotation", e->localRotation_);
  property("scale", e->localScale_);

  // A list key: the prefab's items, then the object's own when both are lists; else the one
  // value that stands (its own over the prefab's).
  auto forItems = [&](const char* key, auto&& each) {
    if (desc.Joined(key)) {
      for (const Json& item : (*desc.base)[key]) each(item);
      for (const Json& item : (*desc.own)[key]) each(item);
      return true;
    }
    const Json* list = desc.Find(key);
    // A missing key is fine and yields no items; only a standing value that is not a list makes
    // the caller report a fault.
    if (!list) return true;
    if (!list->is_array()) return false;
    for (const Json& item : *list) each(item);
    return true;
  };

  const bool componentsListed = forItems("components", [&](const Json& cs) {
      if (!cs.is_object() || !cs.contains("type") || !cs["type"].is_string()) {
        Fail(path, "a component needs a \"type\"");
        return;
      }
      std::string type = cs["type"].get<std::string>();
      const ClassInfo* cls = Registry::Get().Find(type);
      if (!cls) {
        Fail(path, "unknown component \"" + type + "\"");
        return;
      }
      if (!cls->create) {
        Fail(path, "component \"" + type + "\" cannot be placed (abstract)");
        return;
      }
      auto c = cls->create();
      c->entity_ = e.get();
      c->engine_ = &engine_;
      // The class is the one found by name, because one C++ type can be registered under several
      // names with different fields.
      c->class_ = cls;
      e->components_.push_back(c);
      for (auto it = cs.begin(); it != cs.end(); ++it) {
        if (it.key() == "type") continue;
        if (it.key() == "enabled") {
          if (it->is_boolean())
            c->enabled_ = it->get<bool>();
          else
            Fail(path, type + ".enabled: expected a bool, got " + JsonTypeName(*it));
          continue;
        }
        const FieldInfo* f = cls->FindField(it.key());
        if (!f) {
          Fail(path, type + ": unknown field \"" + it.key() + "\"");
          continue;
        }
        // Errors of deferred reads (references) arrive later; name the field in them now.
        size_t before = ctx.errors.size();
        size_t deferredBefore = deferred_.size();
        // Set only while the field is read. It is null again when the deferred steps run, so a
        // step that needs the object must take it along at read time.
        ctx.self = e.get();
        f->set(*c, *it, ctx);
        ctx.self = nullptr;
        for (size_t i = before; i < ctx.errors.size(); ++i) Fail(path, type + "." + f->name + ": " + ctx.errors[i]);
        ctx.errors.resize(before);
        for (size_t d = deferredBefore; d < deferred_.size(); ++d) {
          auto step = std::move(deferred_[d]);
          // The wrapper runs after this call has returned, so it holds the path and field name as
          // copies. It counts errors before and after the step, as the direct read does, to name
          // the field in the new ones.
          deferred_[d] = [this, step = std::move(step), path, field = type + "." + f->name] {
            size_t b = ctx_.errors.size();
            step();
            for (size_t i = b; i < ctx_.errors.size(); ++i) Fail(path, field + ": " + ctx_.errors[i]);
            ctx_.errors.resize(b);
          };
        }
      }
  });
  if (!componentsListed) Fail(path, "\"components\" must be a list");

  // Children take over isTemplate, so a whole template tree is marked, and a prefab's children are
  // built before the object's own.
  if (!forItems("children", [&](const Json& k) { BuildObject(k, scene, e.get(), isTemplate, path, depth); }))
    Fail(path, "\"children\" must be a list");
}

}  // namespace outpost
