/*
 * Records levels from the activation of their scene to the next scene switch or an earlier
 * FinishReplay, and can put a recorded start back. The scene loader's activation signal drives it:
 * Begin captures the start and sets the input tape recording, FinishReplay stops the tape and
 * collects its data, and Keep writes the files. They share one ReplayRecording held by the engine,
 * whose recording flag says whether the current replay is still being filled. CaptureStart and
 * RestoreStart cover the same state and must change together.
 */
#include "game/core/ReplayRecorder.h"

#include <algorithm>
#include <filesystem>

#include "game/core/MainMenuMemory.h"
#include "game/core/TeamCounters.h"
#include "game/core/UserStatsHolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/input/Input.h"

namespace outpost {

namespace {

namespace fs = std::filesystem;

// What the engine keeps of the recording in progress.
struct ReplayRecording {
  bool installed = false;
  ReplayKeeping keeping;
  bool recording = false;
  Replay current;
  int levels = 0;  // replays finished this run (for FILE-2, FILE-3, ...)
  std::string lastPath;
};

// Tests only the beginning of the name, so any scene with this prefix is recorded.
bool IsLevelScene(const std::string& name) { return name.rfind("Env_", 0) == 0; }

// Fields a replay puts back by value: numbers, flags, text and small records of them, never
// references to objects.
bool PlainField(const FieldInfo& f) {
  static constexpr const char* kPlain[] = {"int", "float", "bool", "string", "vec2", "vec3", "rotation", "color", "enum"};
  return std::any_of(std::begin(kPlain), std::end(kPlain), [&](const char* t) { return f.typeName == t; });
}

// Every component gets an entry, even one without plain fields, so RestoreStart will look for each
// of them.
void CaptureTree(const Entity& e, std::vector<ReplayStart::Fields>& out) {
  for (const auto& c : e.Components()) {
    Json fields = Json::object();
    for (const FieldInfo* f : c->Class().AllFields())
      if (PlainField(*f)) fields[f->name] = f->get(*c);
    out.push_back({InputTape::ObjectPlace(e), c->Class().name, std::move(fields)});
  }
  for (const auto& child : e.Children()) CaptureTree(*child, out);
}

std::string FileStem(Engine& engine, const Replay& r) {
  // The name carries the time of keeping, while r.recorded holds the time the level began.
  const DeviceClock::Civil c = DeviceClock::ToCivil(engine.Clock().Now());
  char buf[64];
  // For example "20260101-120000-mode0-env2-level3". Modes 0 and 2 are numbered by r.level, the
  // others by r.tdm.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d-mode%d-env%d-level%d", c.year, c.month, c.day, c.hour,
                c.minute, c.second, r.mode, r.env, r.mode == 0 || r.mode == 2 ? r.level : r.tdm);
  return buf;
}

// The two destinations are independent: a failed write to recordTo is logged and the save folder
// still gets its copy.
void Keep(Engine& engine, ReplayRecording& rec) {
  const Replay& r = rec.current;
  ++rec.levels;
  if (!rec.keeping.recordTo.empty()) {
    std::string path = rec.keeping.recordTo;
    if (rec.levels > 1) path.append("-").append(std::to_string(rec.levels));
    if (auto err = WriteReplay(r, path))
      LogLine("Replays: " + *err);
    else
      rec.lastPath = path;
  }
  const std::string folder = ReplayFolder(engine);
  if (!rec.keeping.keepInSaveFolder || folder.empty() || engine.Store().ReadOnly()) return;
  std::error_code ec;
  const std::string stem = FileStem(engine, r);
  std::string path = folder + "/" + stem + ".replay";
  // Two replays kept in the same second with the same selection share a stem. WriteReplay would
  // replace the earlier file, so -2, -3 and so on are tried until a name is free.
  for (int n = 2; fs::exists(path, ec); ++n) path = folder + "/" + stem + "-" + std::to_string(n) + ".replay";
  if (auto err = WriteReplay(r, path)) {
    LogLine("Replays: " + *err);
    return;
  }
  rec.lastPath = path;
  // The list runs from newest to oldest, so everything from index kKept on is surplus. This comes
  // after a successful write, so a failed one costs no older replay.
  const std::vector<std::string> kept = ListReplays(folder);
  for (size_t i = ReplayKeeping::kKept; i < kept.size(); ++i) fs::remove(folder + "/" + kept[i], ec);
}

void Begin(Engine& engine, ReplayRecording& rec, const Scene& scene) {
  Replay& r = rec.current;
  // Clears the last level's result and kills, which would otherwise stay if this level never
  // reports its own.
  r = Replay{};
  // This can wait for the digest worker, or read the game data on the spot if none was started.
  r.build = BuildOf(engine);
  r.scene = scene.Name();
  // Without a holder the selection keeps Replay's defaults: mode 0, env 1, level 1, tdm 0.
  if (const UserStatsHolder* h = UserStatsHolder::Instance.Last(engine)) {
    r.mode = h->modeID;
    r.env = h->selectedEnvID;
    r.level = h->selectedLevelID;
    r.tdm = h->tdmID;
  }
  r.recorded = DeviceClock::Format(engine.Clock().Now());
  r.options = rec.keeping.options;
  r.start = CaptureStart(engine);
  rec.recording = true;
  engine.Get<Input>().Tape().StartRecording(engine);
}

}  // namespace

std::string ReplayFolder(Engine& engine) {
  const std::string& data = engine.Config().dataDir;
  // An empty result means there is no folder; Keep and ListReplays both test for it.
  return data.empty() ? std::string() : data + "/replays";
}

std::vector<std::string> ListReplays(const std::string& folder) {
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  if (folder.empty() || !fs::is_directory(folder, ec)) return {};
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".replay")
      found.emplace_back(entry.last_write_time(ec), entry.path().filename().string());
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // Files with equal time stamps go by name in descending order, so the result does not hang on
    // directory order.
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<std::string> names;
  for (auto& f : found) names.push_back(std::move(f.second));
  return names;
}

void InstallReplayRecorder(Engine& engine, ReplayKeeping keeping) {
  ReplayRecording& rec = engine.Get<ReplayRecording>();
  rec.keeping = std::move(keeping);
  // A repeated install replaces the keeping options but must not subscribe again, or each level
  // would be begun twice.
  if (rec.installed) return;
  rec.installed = true;
  engine.Scenes().Activating().Subscribe(nullptr, [&engine](Scene& scene) {
    ReplayRecording& r = engine.Get<ReplayRecording>();
    InputTape& tape = engine.Get<Input>().Tape();
    if (tape.GetMode() == InputTape::Mode::Playing) return;
    // Closes a level that was left without a call to FinishReplay. It has to come before Begin,
    // which overwrites the current replay.
    if (r.recording) FinishReplay(engine);
    if (IsLevelScene(scene.Name())) Begin(engine, r, scene);
  });
}

void FinishReplay(Engine& engine) {
  ReplayRecording& rec = engine.Get<ReplayRecording>();
  if (!rec.recording) return;
  // With the flag cleared, a second call returns at the check above and writes no second file.
  rec.recording = false;
  InputTape& tape = engine.Get<Input>().Tape();
  tape.Stop();
  Replay& r = rec.current;
  r.frameSeconds = tape.FrameSeconds();
  r.events = tape.Events();
  r.checks = tape.Checks();
  Keep(engine, rec);
}

void NoteReplayResult(Engine& engine, const std::string& result, int kills) {
  ReplayRecording& rec = engine.Get<ReplayRecording>();
  // Once FinishReplay has run the file is written, so a late result is dropped. While recording,
  // the last call wins.
  if (!rec.recording) return;
  rec.current.result = result;
  rec.current.kills = kills;
}

std::string LastReplayPath(Engine& engine) { return engine.Get<ReplayRecording>().lastPath; }

ReplayStart CaptureStart(Engine& engine) {
  ReplayStart s;
  s.time = engine.GetTime();
  // Taken at a scene switch inside a frame: the replay starts where that frame ends.
  if (s.time.inFrame) ++s.time.frameCount;
  // The replay starts between frames, so neither a frame nor a fixed step may count as under way.
  s.time.inFrame = false;
  s.time.inFixedStep = false;
  s.backlog = engine.PhysicsBacklog();
  s.random = engine.GetRandom().GetState();
  s.clock = engine.Clock().Now();
  s.store = engine.Store().Entries();
  for (const auto& root : engine.Scenes().PersistentScene().Roots()) CaptureTree(*root, s.persistent);
  const MainMenuMemory& menu = engine.Get<MainMenuMemory>();
  s.menuLastID = menu.lastID;
  s.menuLastEnvID = menu.lastEnvID;
  const TeamCounters& teams = engine.Get<TeamCounters>();
  s.playerPoints = teams.playerPoints;
  s.enemyPoints = teams.enemyPoints;
  return s;
}

void RestoreStart(Engine& engine, const ReplayStart& s) {
  engine.GetTime() = s.time;
  engine.SetPhysicsBacklog(s.backlog);
  engine.GetRandom().SetState(s.random);
  // The clock is moved by a difference: for a start at 1000 seconds and a clock now at 1600, the
  // shift is -600.
  engine.Clock().Shift(static_cast<double>(s.clock - engine.Clock().Now()));
  SettingsStore& store = engine.Store();
  for (const auto& e : s.store) {
    if (const int* i = std::get_if<int>(&e.value)) store.SetInt(e.key, *i);
    if (const float* f = std::get_if<float>(&e.value)) store.SetFloat(e.key, *f);
    if (const std::string* t = std::get_if<std::string>(&e.value)) store.SetString(e.key, *t);
  }
  for (const auto& p : s.persistent) {
    Entity* e = InputTape::FindPlace(engine, p.place);
    Component* target = nullptr;
    if (e)
      for (const auto& c : e->Components())
        if (!target && c->Class().name == p.cls) target = c.get();
    // A missing object or component is logged and passed over, and the rest of the start is still
    // put back.
    if (!target) {
      LogLine("Replays: no " + p.cls + " at " + p.place + " to put back");
      continue;
    }
    CodecContext ctx;
    ctx.engine = &engine;
    // Fields are matched by name, and a name the class does not have is skipped.
    for (const auto& [name, value] : p.fields.items())
      if (const FieldInfo* f = target->Class().FindField(name)) f->set(*target, value, ctx);
  }
  MainMenuMemory& menu = engine.Get<MainMenuMemory>();
  menu.lastID = s.menuLastID;
  menu.lastEnvID = s.menuLastEnvID;
  TeamCounters& teams = engine.Get<TeamCounters>();
  teams.playerPoints = s.playerPoints;
  teams.enemyPoints = s.enemyPoints;
}

}  // namespace outpost
