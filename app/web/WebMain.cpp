// The game in a browser page: the window build's front end driven one frame per animation
// frame, drawing through WebGL2 into the page's canvas. The save folder is the browser's
// persistent storage (IndexedDB under /save): it is read in before the engine opens the save,
// and written out after every frame whose commit changed the files and when the page is
// hidden or closed. The page (shell.html) calls the exported functions below.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/window/WindowFrontEnd.h"
#include "game/GameClasses.h"
#include "game/autoplay/ObjectivePlanner.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fps/Autopilot.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"

// One side of the display's cut-outs (0 left, 1 top, 2 right, 3 bottom), CSS px, as the page's
// style sheet sees them through env(safe-area-inset-*).
EM_JS(double, outpost_safe_area_inset, (int side), {
  const name = ["left", "top", "right", "bottom"][side];
  const probe = document.createElement("div");
  probe.style.cssText = "position:fixed;visibility:hidden;padding-" + name + ":env(safe-area-inset-" + name + ")";
  document.body.appendChild(probe);
  const px = parseFloat(getComputedStyle(probe).getPropertyValue("padding-" + name)) || 0;
  probe.remove();
  return px;
});

namespace {

using outpost::Engine;

struct WebGame {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<outpost::WindowLoop> loop;
  unsigned writesSynced = 0;
  int syncsInFlight = 0;
  bool syncAgain = false;
  bool firstFrameDrawn = false;
  std::string lastOutput;
  // "objectives on" from the page: the autoplay's objective planner gives the autopilot its
  // goals (bomb sites, doors, keys, crates), as in a headless --autoplay run; one planner a
  // level, made when a player is there and dropped when none is.
  bool objectives = false;
  std::unique_ptr<outpost::ObjectivePlanner> planner;
};

// The page's one game: it lives until the page goes (the browser never returns from main's loop).
WebGame* g_game = nullptr;

// Copies the save folder to the browser's storage; a request while a copy runs is done after
// it, unless `now` (the page is going away).
void SyncSave(bool now = false) {
  if (!g_game) return;
  if (g_game->syncsInFlight > 0 && !now) {
    g_game->syncAgain = true;
    return;
  }
  ++g_game->syncsInFlight;
  g_game->writesSynced = g_game->engine->Store().FileWrites();
  EM_ASM({
    FS.syncfs(false, function(err) {
      if (err) console.log("outpost: saving to the browser's storage failed: " + err);
      Module._outpost_synced();
    });
  });
}

void Tick() {
  if (!g_game->loop->Step()) {
    // The game quit (it offers no quit on the web, but a script may): keep the last picture.
    g_game->engine->Store().Commit();
    SyncSave();
    emscripten_cancel_main_loop();
    return;
  }
  if (!g_game->firstFrameDrawn) {
    g_game->firstFrameDrawn = true;
    EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
  }
  if (g_game->objectives) {
    auto* player = g_game->engine->Objects().FindComponent<outpost::FpsPlayer>();
    auto* pilot = player ? player->GetComponent<outpost::Autopilot>() : nullptr;
    if (!pilot) {
      g_game->planner.reset();
    } else {
      if (!g_game->planner) g_game->planner = std::make_unique<outpost::ObjectivePlanner>(*g_game->engine, true);
      g_game->planner->Step(pilot);
    }
  }
  if (g_game->engine->Store().FileWrites() != g_game->writesSynced) SyncSave();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void outpost_synced() {
  if (!g_game) return;
  if (--g_game->syncsInFlight > 0) return;
  if (g_game->syncAgain) {
    g_game->syncAgain = false;
    SyncSave();
  }
}

// Called by the page once the save folder has been read from the browser's storage.
EMSCRIPTEN_KEEPALIVE void outpost_start() {
  using namespace outpost;
  EngineConfig config;
  config.headless = false;
  config.seed = CommandLine{}.seed;
  config.dataDir = "/save";
  config.cacheDir = "/cache";  // navigation meshes: worked out again on each visit
  RegisterGameClasses();
  g_game = new WebGame;
  g_game->engine = std::make_unique<Engine>(config);
  InstallPlatformModules(*g_game->engine);

  WindowOptions options;
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  // Pixels of the canvas: the screen's, at most two per CSS pixel (a phone's three cost the
  // software rasteriser, and the eye, more than they give).
  const double ratio = std::min(2.0, std::max(1.0, emscripten_get_device_pixel_ratio()));
  options.width = std::max(320, static_cast<int>(std::lround(cssW * ratio)));
  options.height = std::max(180, static_cast<int>(std::lround(cssH * ratio)));
  // The display's cut-outs (notch, rounded corners, gesture bar) as the page's CSS knows them,
  // in canvas pixels: the controls keep out of them.
  for (int side = 0; side < 4; ++side) {
    const double css = outpost_safe_area_inset(side);
    options.safeArea[side] = static_cast<float>(std::clamp(css * ratio, 0.0, 4096.0));
  }
  options.hostPaced = true;
  options.maxFps = 0;
  g_game->loop = std::make_unique<WindowLoop>(*g_game->engine, options);
  int status = 0;
  if (!g_game->loop->Start(status)) {
    std::cerr << "outpost: the game could not start (status " << status << ")\n";
    return;
  }
  SyncSave();  // what the open did (a first save, a recovered one)
  EM_ASM({ if (Module.onGameStarted) Module.onGameStarted(); });
  emscripten_set_main_loop(Tick, 0, 0);
}

// The page is hidden or closing: the frame's writes go to the file, the file to storage at
// once, even while an earlier copy is still on its way (a closing page may not wait for it).
EMSCRIPTEN_KEEPALIVE void outpost_page_hidden() {
  if (!g_game) return;
  g_game->engine->Store().Commit();
  SyncSave(true);
}

// 1 once everything the store has written is in the browser's storage (tests wait for it).
EMSCRIPTEN_KEEPALIVE int outpost_save_settled() {
  return g_game && g_game->syncsInFlight == 0 && g_game->engine->Store().FileWrites() == g_game->writesSynced ? 1 : 0;
}

// The device's back gesture: the shown back button (a menu's: a button whose call ends in
// "Back"), the last one drawn when several are; else the Escape key, which pauses a level.
EMSCRIPTEN_KEEPALIVE void outpost_back() {
  if (!g_game) return;
  outpost::Button* back = nullptr;
  for (outpost::Button* b : g_game->engine->Objects().FindComponents<outpost::Button>(true)) {
    if (!b->GetEntity()->ActiveInHierarchy() || !b->CanPress()) continue;
    for (const outpost::Binding& binding : b->onClick) {
      const std::string& call = binding.call;
      if (call.size() >= 4 && call.compare(call.size() - 4, 4, "Back") == 0) back = b;
    }
  }
  if (back) {
    back->Press();
    return;
  }
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ev.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&ev);
  }
}

// A console line from the page (tests, a curious player); returns what it printed. The page's
// own line "objectives on|off" sets the objective planner going (WebGame::objectives).
EMSCRIPTEN_KEEPALIVE const char* outpost_command(const char* line) {
  if (!g_game || !g_game->loop) return "";
  const std::string text = line ? line : "";
  if (text == "objectives on" || text == "objectives off") {
    g_game->objectives = text == "objectives on";
    g_game->planner.reset();
    g_game->lastOutput = g_game->objectives ? "objectives = on\n" : "objectives = off\n";
    return g_game->lastOutput.c_str();
  }
  g_game->lastOutput = g_game->loop->Command(text);
  return g_game->lastOutput.c_str();
}

}  // extern "C"

int main() {
  // The save folder is the browser's storage; read it in, then start.
  EM_ASM({
    FS.mkdir('/save');
    FS.mkdir('/cache');
    FS.mount(IDBFS, {}, '/save');
    FS.syncfs(true, function(err) {
      if (err) console.log("outpost: reading the browser's storage failed: " + err);
      Module._outpost_start();
    });
  });
  return 0;
}
