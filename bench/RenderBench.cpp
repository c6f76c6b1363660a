// Render cost of a frame under whatever GL the machine has (Mesa's llvmpipe in CI: run with
// SDL_VIDEODRIVER=offscreen or under xvfb-run, and LP_NUM_THREADS=2, which stands in for a
// phone's GPU). A busy level frame: 300 pieces of level geometry, 40 soldiers with their rifles
// and a HUD of 30 widgets with labels, drawn at 1280×720 and waited for with glFinish, so the
// figure is the whole frame's drawing. Each is measured at both quality presets
// (RenderQuality: Low draws no shadows at half the width and height, High draws the sun's shadows at
// full resolution); the counters give each frame's median and 99th percentile in ms.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/ShotTrace.h"
#include "platform/store/SettingsStore.h"
#include "render/FrameRenderer.h"
#include "render/Gl.h"
#include "render/RenderWindow.h"

namespace {

using namespace outpost;

render::RenderWindow* BenchWindow() {
  static std::unique_ptr<render::RenderWindow> window;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    render::WindowSettings s;
    s.hidden = true;
    s.vsync = false;
    std::string error;
    window = render::RenderWindow::Open(s, error);
    if (!window) std::fprintf(stderr, "RenderBench: no GL context: %s\n", error.c_str());
    else std::fprintf(stderr, "RenderBench: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  }
  return window.get();
}

// content/scenes/Busy.json in a scratch folder.
std::string WriteBusyScene() {
  std::string dir = (std::filesystem::temp_directory_path() / "outpost-render-bench").string();
  std::filesystem::create_directories(dir + "/scenes");
  Json boxes = Json::array(), objects = Json::array();
  boxes.push_back({{"position", {0, -0.5, 0}}, {"size", {200, 1, 200}}, {"surface", "ground"}, {"color", {0.3, 0.5, 0.3}}});
  for (int i = 0; i < 299; ++i) {
    float x = static_cast<float>((i % 20) * 9 - 90), z = static_cast<float>((i / 20) * 9 - 20);
    boxes.push_back({{"position", {x, 1.0 + (i % 3), z}}, {"size", {2 + i % 4, 2 + 2 * (i % 3), 2}},
                     {"surface", i % 2 ? "rock" : "wood"}, {"material", i % 2 ? "rock" : "wood"}});
  }
  objects.push_back({{"name", "Camera"}, {"tag", "MainCamera"}, {"position", {0, 1.7, -30}}, {"rotation", {8, 0, 0}}});
  const char* states[] = {"Idle", "Walk", "Run", "Shoot", "Die"};
  for (int i = 0; i < 40; ++i) {
    Json state = {{"name", states[i % 5]}, {"length", 1}, {"loop", true}};
    std::string name = "Soldier";
    name += std::to_string(i);
    objects.push_back({{"name", name},
                       {"position", {(i % 10) * 3 - 15, 0, (i / 10) * 6}},
                       {"components", Json::array({Json{{"type", "Animator"}, {"states", Json::array({state})}}})},
                       {"children", Json::array({Json{{"name", "Rifle"}, {"position", {0.25, 1.35, 0.3}}}})}});
  }
  Json hud = Json::array();
  for (int i = 0; i < 30; ++i)
  {
    std::string name = "W";
    name += std::to_string(i);
    std::string label = "Label ";
    label += std::to_string(i);
    hud.push_back({{"name", name},
                   {"components",
                    Json::array({Json{{"type", "UiRect"}, {"anchorMin", {0, 1}}, {"anchorMax", {0, 1}},
                                      {"position", {70 + (i % 10) * 120, -40 - (i / 10) * 60}}, {"size", {110, 50}}},
                                 Json{{"type", "Image"}, {"color", {0, 0, 0, 0.5}}},
                                 Json{{"type", "Text"}, {"text", label}, {"fontSize", 22}}})}});
  }
  objects.push_back({{"name", "Hud"}, {"components", Json::array({Json{{"type", "Canvas"}}})}, {"children", hud}});
  Json scene = {{"name", "Busy"}, {"geometry", {{"boxes", boxes}}}, {"objects", objects}};
  std::ofstream(dir + "/scenes/Busy.json") << scene.dump();
  std::ofstream(dir + "/scenes/build.json") << R"({"scenes": ["Busy"]})";
  return dir;
}

// The busy level loaded and one frame run, ready to draw; nullptr (and the benchmark skipped)
// without a GL context or when the scene does not load.
std::unique_ptr<Engine> StartBusyLevel(benchmark::State& state) {
  if (!BenchWindow()) {
    state.SkipWithError("no GL context");
    return nullptr;
  }
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  EngineConfig config;
  config.contentDir = WriteBusyScene();
  auto engine = std::make_unique<Engine>(config);
  InstallPlatformModules(*engine);
  if (!engine->Scenes().LoadSceneNow("Busy")) {
    state.SkipWithError(engine->Scenes().LastLoadError().c_str());
    return nullptr;
  }
  engine->RunFrame(1.0 / 60);
  return engine;
}

// CPU time (ms) the process's threads other than this one have run so far: the software
// rasteriser's workers. On a shared, loaded machine the wall time of a frame also holds the
// waits for a core; this is the work itself. 0 where /proc is not there.
double OtherThreadsCpuMs() {
  double ns = 0;
  const std::string self = std::to_string(gettid());
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    if (task.path().filename() == self) continue;
    std::ifstream in(task.path() / "schedstat");
    double run = 0;
    if (in >> run) ns += run;
  }
  return ns / 1e6;
}

// Times each drawn frame: the counters "p50_ms" and "p99_ms" over the iterations, and
// "workers_ms", the rasteriser threads' CPU time a frame.
class FrameTimes {
 public:
  void Start() {
    if (times_.empty()) workersAtStart_ = OtherThreadsCpuMs();
    start_ = std::chrono::steady_clock::now();
  }
  void Stop() {
    times_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
  }
  void Report(benchmark::State& state) {
    if (times_.empty()) return;
    double workers = (OtherThreadsCpuMs() - workersAtStart_) / static_cast<double>(times_.size());
    std::sort(times_.begin(), times_.end());
    state.counters["p50_ms"] = times_[times_.size() / 2];
    state.counters["p99_ms"] = times_[std::min(times_.size() - 1, times_.size() * 99 / 100)];
    state.counters["workers_ms"] = workers;
  }

 private:
  std::chrono::steady_clock::time_point start_;
  std::vector<double> times_;
  double workersAtStart_ = 0;
};

render::RenderQuality PresetOf(const benchmark::State& state) {
  return state.range(0) == 0 ? render::RenderQuality::Low() : render::RenderQuality::High();
}

void BM_BusyLevelFrame(benchmark::State& state) {
  std::unique_ptr<Engine> engine = StartBusyLevel(state);
  if (!engine) return;
  render::FrameRenderer renderer;
  renderer.Scene().ForceQuality(PresetOf(state));
  FrameTimes times;
  for (auto _ : state) {
    times.Start();
    renderer.Draw(*engine, 1280, 720);
    glFinish();
    times.Stop();
  }
  times.Report(state);
  state.counters["instances"] = static_cast<double>(renderer.Scene().LastStats().instances);
  state.counters["shadowCasters"] = static_cast<double>(renderer.Scene().LastStats().shadowCasters);
  state.counters["drawCalls"] = static_cast<double>(renderer.Scene().LastStats().drawCalls);
  state.counters["uiQuads"] = static_cast<double>(renderer.LastWidgetQuads());
}
// Arg 0: the low preset; 1: the high preset.
BENCHMARK(BM_BusyLevelFrame)->ArgName("high")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same frame in a firefight: 40 live shots (a tracer, a flash and a spark each) from the
// soldiers at the camera's side of the level.
void BM_BusyLevelFrameWithShots(benchmark::State& state) {
  std::unique_ptr<Engine> engine = StartBusyLevel(state);
  if (!engine) return;
  render::FrameRenderer renderer;
  renderer.Scene().ForceQuality(PresetOf(state));
  // Recorded at the frame's game time, so every shot is in its first moment when drawn.
  for (int i = 0; i < 40; ++i) {
    Vec3 from{static_cast<float>((i % 10) * 3 - 15), 1.4f, static_cast<float>((i / 10) * 6)};
    RecordShot(*engine, from, from + Vec3{static_cast<float>(i % 7) - 3, 0, -25}, nullptr, true);
  }
  FrameTimes times;
  for (auto _ : state) {
    times.Start();
    renderer.Draw(*engine, 1280, 720);
    glFinish();
    times.Stop();
  }
  times.Report(state);
  state.counters["tracers"] = static_cast<double>(renderer.Scene().LastStats().tracers);
}
BENCHMARK(BM_BusyLevelFrameWithShots)->ArgName("high")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A yard of crates and boxes (half each, and a soldier every twentieth place), `onScreen` of
// them in front of the camera and `offScreen` more behind it, out of the view and of the
// shadow map's area: the draws (one a mesh and surface a pass) and the frame's cost follow
// what is on screen, not how many objects the level holds. Only the walk over the objects and
// the figures' posing grow with the level.
std::string WriteCrowdScene(int onScreen, int offScreen) {
  std::string dir = (std::filesystem::temp_directory_path() / "outpost-render-bench-crowd").string();
  std::filesystem::create_directories(dir + "/scenes");
  Json boxes = Json::array({Json{{"position", {0, -0.5, 0}}, {"size", {600, 1, 600}}, {"surface", "ground"}, {"color", {0.3, 0.5, 0.3}}}});
  Json objects = Json::array();
  objects.push_back({{"name", "Camera"}, {"tag", "MainCamera"}, {"position", {0, 1.7, -30}}, {"rotation", {8, 0, 0}}});
  auto place = [&](int i, float x, float z) {
    std::string name = i % 20 == 0 ? "Soldier" : i % 2 ? "Crate" : "Box";
    name += std::to_string(i);
    Json object = {{"name", name}, {"position", {x, 0.5, z}}, {"rotation", {0, (i * 37) % 90, 0}}};
    if (i % 20 == 0) {
      object["position"] = {x, 0, z};
      object["components"] = Json::array({Json{{"type", "Animator"}, {"states", Json::array({Json{{"name", "Walk"}, {"length", 1}, {"loop", true}}})}}});
    } else {
      object["components"] = Json::array({Json{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}});
    }
    objects.push_back(object);
  };
  // On screen: rows 1.6 m apart from 6 m to about 40 m ahead, across the view.
  for (int i = 0; i < onScreen; ++i)
    place(i, static_cast<float>((i % 20) - 10) * 1.6f, static_cast<float>(i / 20) * 1.6f - 24);
  // Behind the camera, 100 m and more.
  for (int i = 0; i < offScreen; ++i)
    place(onScreen + i, static_cast<float>((i % 100) - 50) * 2.5f, -130 - static_cast<float>(i / 100) * 2.5f);
  Json scene = {{"name", "Crowd"}, {"geometry", {{"boxes", boxes}}}, {"objects", objects}};
  std::ofstream(dir + "/scenes/Crowd.json") << scene.dump();
  std::ofstream(dir + "/scenes/build.json") << R"({"scenes": ["Crowd"]})";
  return dir;
}

// Args: objects on screen, objects off screen; the high preset.
void BM_CrowdFrame(benchmark::State& state) {
  if (!BenchWindow()) {
    state.SkipWithError("no GL context");
    return;
  }
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  EngineConfig config;
  config.contentDir = WriteCrowdScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Engine engine(config);
  InstallPlatformModules(engine);
  if (!engine.Scenes().LoadSceneNow("Crowd")) {
    state.SkipWithError(engine.Scenes().LastLoadError().c_str());
    return;
  }
  engine.RunFrame(1.0 / 60);
  render::FrameRenderer renderer;
  renderer.Scene().ForceQuality(render::RenderQuality::High());
  FrameTimes times;
  for (auto _ : state) {
    times.Start();
    renderer.Draw(engine, 1280, 720);
    glFinish();
    times.Stop();
  }
  times.Report(state);
  const render::SceneStats& stats = renderer.Scene().LastStats();
  state.counters["drawCalls"] = static_cast<double>(stats.drawCalls);
  state.counters["instances"] = static_cast<double>(stats.instances);
  state.counters["shadowCasters"] = static_cast<double>(stats.shadowCasters);
  state.counters["objects"] = static_cast<double>(stats.solids + stats.figures);
}
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"onScreen", "offScreen"})
    ->Args({200, 0})
    ->Args({200, 4000})
    ->Args({800, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// A menu frame: the main menu's opening screen (arg 0) or the armoury (arg 1), the 3D pass
// empty, so the figure is the widgets' drawing: shaded faces, pictures, labels, the backdrop;
// at the player's text size (second arg, percent: above 100 every label is fitted to its box,
// worked out again only when it changes).
void BM_MenuFrame(benchmark::State& state) {
  if (!BenchWindow()) {
    state.SkipWithError("no GL context");
    return;
  }
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  auto engine = std::make_unique<Engine>();
  InstallPlatformModules(*engine);
  if (!engine->Scenes().LoadSceneNow("MainMenu")) {
    state.SkipWithError(engine->Scenes().LastLoadError().c_str());
    return;
  }
  engine->Store().SetInt("a11yTextSize", static_cast<int>(state.range(1)));
  for (int i = 0; i < 30; ++i) engine->RunFrame(1.0 / 60);
  if (state.range(0) == 1) {
    if (Entity* armoury = engine->Scenes().ActiveScene()->FindPath("Canvas/inventorySelectionPanel")) armoury->SetActive(true);
    for (int i = 0; i < 30; ++i) engine->RunFrame(1.0 / 60);
  }
  render::FrameRenderer renderer;
  FrameTimes times;
  for (auto _ : state) {
    times.Start();
    renderer.Draw(*engine, 1280, 720);
    glFinish();
    times.Stop();
  }
  times.Report(state);
  state.counters["uiQuads"] = static_cast<double>(renderer.LastWidgetQuads());
  state.counters["hiddenWidgets"] = static_cast<double>(renderer.LastHiddenWidgets());
}
// Args: the opening screen (0) or the armoury (1); the text size, percent.
BENCHMARK(BM_MenuFrame)
    ->ArgNames({"armoury", "text"})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Args({0, 150})
    ->Args({1, 150})
    ->Unit(benchmark::kMillisecond);

namespace {

// A character's portrait drawn from its model into its picture (360×400 reference px at
// 1280×720): what the character screen pays once per character and size; the screen's later
// frames reuse the picture (BM_MenuFrame's figure).
void BM_PortraitDraw(benchmark::State& state) {
  if (!BenchWindow()) {
    state.SkipWithError("no GL context");
    return;
  }
  DebugLog().SetEchoToStderr(false);
  Engine engine;
  InstallPlatformModules(engine);
  render::FrameRenderer renderer;
  render::TextureTarget target;
  FrameTimes times;
  int kind = 0;
  for (auto _ : state) {
    times.Start();
    renderer.Scene().DrawPortrait(engine, render::HeroKind(kind), target, 360, 400);
    glFinish();
    times.Stop();
    kind = (kind + 1) % render::kHeroCount;
  }
  times.Report(state);
}
BENCHMARK(BM_PortraitDraw)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A frame of the town's victory dance, with its burning title (arg 1: the stage camera's
// 256×128 picture drawn each frame) or without it (arg 0: the title hidden), at the low
// preset: the difference is what the camera's picture costs.
void BM_DanceFrame(benchmark::State& state) {
  if (!BenchWindow()) {
    state.SkipWithError("no GL context");
    return;
  }
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  auto engine = std::make_unique<Engine>();
  InstallPlatformModules(*engine);
  if (!engine->Scenes().LoadSceneNow("Env_1")) {
    state.SkipWithError(engine->Scenes().LastLoadError().c_str());
    return;
  }
  const ClassInfo* cls = Registry::Get().Find("LevelPlacementManager");
  Component* manager = cls ? engine->Objects().FindComponent(*cls, true) : nullptr;
  for (int i = 0; i < 600 && manager && !manager->GetEntity()->ActiveInHierarchy(); ++i) engine->RunFrame(1.0 / 60);
  std::string error;
  if (!manager || !engine->Objects().CallOp(*manager, "MissionCompleted", {}, error)) {
    state.SkipWithError("the level did not start its dance");
    return;
  }
  for (int i = 0; i < 130; ++i) engine->RunFrame(1.0 / 60);
  Entity* title = engine->Scenes().ActiveScene()->FindPath("Canvas/skip/victoryFlames");
  if (!title) {
    state.SkipWithError("no victory title");
    return;
  }
  title->SetActive(state.range(0) == 1);
  render::FrameRenderer renderer;
  renderer.Scene().ForceQuality(render::RenderQuality::Low());
  FrameTimes times;
  int frames = 0;
  for (auto _ : state) {
    // The dance lasts 5 s of game time: stay inside it.
    if (++frames % 60 == 0) engine->RunFrame(1.0 / 60);
    times.Start();
    renderer.Draw(*engine, 1280, 720);
    glFinish();
    times.Stop();
  }
  times.Report(state);
}
BENCHMARK(BM_DanceFrame)->ArgName("title")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
