#pragma once
// For tests that run the game binary in its window build and read the screenshots it writes:
// run it with arguments, load a PNG, and measure pixels inside a widget's rectangle (the rect
// read from the same scene loaded headless).
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/UiRect.h"

extern char** environ;

namespace outpost::render {

// Runs the game binary with `args` and returns its exit status (-1 when it did not run or end).
inline int RunGame(const std::vector<std::string>& args) {
  std::vector<std::string> copy = args;
  std::string binary = OUTPOST_GAME_BINARY;
  std::vector<char*> argv{binary.data()};
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The game's window build runs with the sanitizers of this build but without its leak check
  // at exit: the leak checker's thread tracer now and then crashes there ("Tracer caught signal
  // 11") while the software GL driver's worker threads wind down, failing a run that did all
  // it was asked. Memory errors and undefined behaviour are still caught in it; leaks are
  // checked in this process, which draws with the same renderer.
  std::vector<std::string> env;
  std::string leakOptions = "LSAN_OPTIONS=detect_leaks=0";
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("LSAN_OPTIONS=", 0) == 0)
      leakOptions = entry + ":detect_leaks=0";
    else
      env.push_back(entry);
  }
  env.push_back(leakOptions);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The screen rectangle of the widget at `path` in the engine's active scene (empty if none).
inline ScreenRectPx RectOf(Engine& engine, const std::string& path) {
  Entity* e = engine.Scenes().ActiveScene() ? engine.Scenes().ActiveScene()->FindPath(path) : nullptr;
  UiRect* r = e ? e->GetComponent<UiRect>() : nullptr;
  return r ? r->ScreenRect() : ScreenRectPx{};
}

// A screenshot's RGB pixels.
struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  bool Load(const std::string& path) {
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(w) * h * 3);
    stbi_image_free(data);
    return true;
  }
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
  // Share of the pixels of a rect (3 px in from its edges) within `tol` of a colour.
  double Share(ScreenRectPx r, Color c, int tol) const {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.y) + 3; y < static_cast<int>(r.y + r.h) - 3; ++y)
      for (int x = static_cast<int>(r.x) + 3; x < static_cast<int>(r.x + r.w) - 3; ++x, ++all) {
        const unsigned char* p = At(x, y);
        hits += std::abs(p[0] - c.r * 255) <= tol && std::abs(p[1] - c.g * 255) <= tol && std::abs(p[2] - c.b * 255) <= tol;
      }
    return all ? static_cast<double>(hits) / all : 0;
  }
  // The mean colour (0..255 a channel) and the spread of the brightness (its standard
  // deviation) of the pixels of a rect: a flat fill has no spread.
  struct Tone {
    double r = 0, g = 0, b = 0, spread = 0;
  };
  Tone ToneOf(ScreenRectPx rect) const {
    Tone t;
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = std::max(0, static_cast<int>(rect.y)); y < std::min(h, static_cast<int>(rect.y + rect.h)); ++y)
      for (int x = std::max(0, static_cast<int>(rect.x)); x < std::min(w, static_cast<int>(rect.x + rect.w)); ++x, ++n) {
        const unsigned char* p = At(x, y);
        t.r += p[0];
        t.g += p[1];
        t.b += p[2];
        double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        sum += l;
        sum2 += l * l;
      }
    if (n == 0) return t;
    t.r /= n;
    t.g /= n;
    t.b /= n;
    t.spread = std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
    return t;
  }
  // Pixels light enough to be glyphs of a white or gold label on a dark face.
  int Ink(ScreenRectPx r) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        const unsigned char* p = At(x, y);
        n += p[0] + p[1] + p[2] > 480;
      }
    return n;
  }
  // Pixels whose three channels are all above `threshold` (white glyphs).
  int Bright(ScreenRectPx r, int threshold) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        const unsigned char* p = At(x, y);
        n += p[0] > threshold && p[1] > threshold && p[2] > threshold;
      }
    return n;
  }
};

}  // namespace outpost::render
