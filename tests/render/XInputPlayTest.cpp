// The window build driven by real X input: a server of its own (Xvfb), the game binary on it,
// and xdotool pressing keys and moving and clicking the mouse as a player does. The game runs a
// script that says where it is ("STEP name"); at each step the test acts and the script then
// prints what it sees. A level is started from the menu with clicks, walked with W, turned
// with the mouse at the measured 0.1 degree a pixel, paused and resumed with Esc, the weapons
// switched with 1 and 2, the HUD's ammunition and clock drawn, and a popup answered with a
// click while the mouse was held for looking.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/UiRect.h"
#include "tests/render/GameScreenshot.h"

extern char** environ;

namespace outpost::render {
namespace {

std::string Which(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    std::string candidate = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// A child process with our environment plus `extra`, its standard output on a pipe when `out`
// is given, and file descriptor `passFd` kept as descriptor 3 when it is 0 or more.
pid_t Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra, int* out = nullptr,
            int passFd = -1) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    if (!extra.count(kv.substr(0, kv.find('=')))) env.push_back(kv);
  }
  for (const auto& [k, v] : extra) env.push_back(k + "=" + v);
  std::vector<char*> envp, argv;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> copy = args;
  for (auto& s : copy) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeFd[2] = {-1, -1};
  if (out) {
    if (::pipe(pipeFd) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
  }
  if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, 3);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    ::close(pipeFd[1]);
    *out = pipeFd[0];
  }
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads one line within `seconds`; false at the end of the output or on time-out.
bool ReadLine(int fd, std::string& buffer, std::string& line, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (size_t nl = buffer.find('\n'); nl != std::string::npos) {
      line = buffer.substr(0, nl);
      buffer.erase(0, nl + 1);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[4096];
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(n));
  }
}

// The centre of the widget named `name` (the first object of that name) of a scene, loaded
// headless: window pixels of a 1280×720 window.
struct Point {
  int x = -1, y = -1;
};
Point CentreOf(const std::string& scene, const std::string& name) {
  Engine engine;
  InstallPlatformModules(engine);
  if (!engine.Scenes().LoadSceneNow(scene)) return {};
  std::vector<Entity*> stack;
  for (auto& root : engine.Scenes().ActiveScene()->Roots()) stack.push_back(root.get());
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    if (e->Name() == name)
      if (UiRect* r = e->GetComponent<UiRect>()) {
        ScreenRectPx s = r->ScreenRect();
        return {static_cast<int>(s.x + s.w / 2), static_cast<int>(s.y + s.h / 2)};
      }
    for (auto& child : e->Children()) stack.push_back(child.get());
  }
  return {};
}

// The record after "player = " in a `get player` line.
Json PlayerOf(const std::string& line) {
  size_t at = line.find("player = ");
  return at == std::string::npos ? Json() : Json::parse(line.substr(at + 9), nullptr, false);
}

TEST(XInputPlay, ALevelIsStartedWalkedAimedPausedAndAnsweredWithRealMouseAndKeys) {
  const std::string xvfb = Which("Xvfb"), xdotool = Which("xdotool");
  if (xvfb.empty() || xdotool.empty()) GTEST_SKIP() << "needs Xvfb and xdotool (tools/deps.sh installs them)";
  RegisterGameClasses();
  const Point yes = CentreOf("Consent", "Yes"), play = CentreOf("MainMenu", "OnPlayGame"),
              campaign = CentreOf("MainMenu", "ModeSelect(0)"), town = CentreOf("MainMenu", "OnEnvSelection(1)"),
              start = CentreOf("MainMenu", "BtnPlay"), noThanks = CentreOf("Env_1", "no");
  for (const Point& p : {yes, play, campaign, town, start, noThanks}) ASSERT_GE(p.x, 0) << "a widget of the path is missing";

  // An X server of our own: it picks a free display and writes its number to descriptor 3.
  int numberPipe[2];
  ASSERT_EQ(::pipe(numberPipe), 0);
  pid_t server = Spawn({xvfb, "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {}, nullptr,
                       numberPipe[1]);
  ::close(numberPipe[1]);
  ASSERT_GT(server, 0);
  std::string buffer, number;
  const bool started = ReadLine(numberPipe[0], buffer, number, 20) || !buffer.empty();
  if (number.empty()) number = buffer;
  ::close(numberPipe[0]);
  if (!started || number.empty()) {
    ::kill(server, SIGTERM);
    WaitFor(server);
    GTEST_SKIP() << "Xvfb did not start";
  }
  const std::map<std::string, std::string> display{
      {"DISPLAY", ":" + number}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
  auto x = [&](std::vector<std::string> args) {
    args.insert(args.begin(), xdotool);
    EXPECT_EQ(WaitFor(Spawn(args, display)), 0) << args[1];
  };
  auto pause = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
  auto click = [&](Point p) {
    x({"mousemove", std::to_string(p.x), std::to_string(p.y)});
    pause(0.15);
    x({"click", "1"});
  };

  const std::string dir = ::testing::TempDir() + "outpost-xinput-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/script.txt") << "wait 2\n"
                                        "echo STEP consent\n"
                                        "wait 4\n"
                                        "get scene\n"
                                        "echo STEP menu\n"
                                        "wait 14\n"
                                        "get scene\n"
                                        "player god on\n"
                                        "echo STEP capture\n"
                                        "wait 1.5\n"
                                        "get player\n"
                                        "echo STEP walk\n"
                                        "wait 3\n"
                                        "get player\n"
                                        "echo STEP pause\n"
                                        "wait 1.5\n"
                                        "get timescale\n"
                                        "get active Canvas/PauseMenu\n"
                                        "echo STEP resume\n"
                                        "wait 1.5\n"
                                        "get timescale\n"
                                        "echo STEP slot2\n"
                                        "wait 2\n"
                                        "get player\n"
                                        "get pref weaponTwo\n"
                                        "echo STEP slot1\n"
                                        "wait 2\n"
                                        "get player\n"
                                        "get pref weaponOne\n"
                                        "screenshot " << dir << "/hud.png\n"
                                        "player god off\n"
                                        "player damage 80\n"
                                        "wait 1.5\n"
                                        "get active Canvas/lowHealthOffer\n"
                                        "echo STEP popup\n"
                                        "wait 2\n"
                                        "get active Canvas/lowHealthOffer\n"
                                        "get timescale\n";
  int out = -1;
  pid_t game = Spawn({OUTPOST_GAME_BINARY, "--data", dir + "/save", "--script", dir + "/script.txt", "--no-vsync",
                      "--size", "1280x720"},
                     display, &out);
  ASSERT_GT(game, 0);

  std::vector<std::string> seen;  // every line the script printed
  std::string line;
  buffer.clear();
  while (ReadLine(out, buffer, line, 90)) {
    seen.push_back(line);
    if (line == "STEP consent") click(yes);
    if (line == "STEP menu") {
      for (Point p : {play, campaign, town, start}) {
        click(p);
        pause(0.8);
      }
    }
    if (line == "STEP capture") click({400, 430});  // on the view, clear of every control
    if (line == "STEP walk") {
      x({"keydown", "w"});
      pause(1.0);
      x({"keyup", "w"});
      x({"mousemove_relative", "--", "100", "0"});
    }
    if (line == "STEP pause" || line == "STEP resume") x({"key", "Escape"});
    if (line == "STEP slot2") x({"key", "2"});
    if (line == "STEP slot1") x({"key", "1"});
    if (line == "STEP popup") click(noThanks);
  }
  ::close(out);
  if (::kill(game, 0) == 0) ::kill(game, SIGTERM);
  const int status = WaitFor(game);
  ::kill(server, SIGTERM);
  WaitFor(server);

  auto after = [&](const std::string& marker, int nth = 1) {
    for (size_t i = 0; i < seen.size(); ++i)
      if (seen[i] == marker && i + nth < seen.size()) return seen[i + nth];
    return std::string();
  };
  std::string all;
  for (const auto& s : seen) all += s + "\n";
  EXPECT_EQ(status, 0) << all;
  EXPECT_EQ(after("STEP consent"), "scene = \"MainMenu\"") << all;
  EXPECT_EQ(after("STEP menu"), "scene = \"Env_1\"") << all;
  const Json before = PlayerOf(after("STEP capture")), walked = PlayerOf(after("STEP walk"));
  ASSERT_TRUE(before.is_object() && walked.is_object()) << all;
  const float moved = std::hypot(walked["position"][0].get<float>() - before["position"][0].get<float>(),
                                 walked["position"][2].get<float>() - before["position"][2].get<float>());
  EXPECT_GT(moved, 1.5f) << "W walked the player";
  EXPECT_NEAR(std::remainder(walked["yaw"].get<float>() - before["yaw"].get<float>(), 360.0f), 10.0f, 0.5f)
      << "100 px of mouse turn 10 degrees at the first run's sensitivity";
  EXPECT_EQ(after("STEP pause"), "timescale = 0") << all;
  EXPECT_EQ(after("STEP pause", 2), "active Canvas/PauseMenu = true") << all;
  EXPECT_EQ(after("STEP resume"), "timescale = 1") << all;
  const Json two = PlayerOf(after("STEP slot2")), one = PlayerOf(after("STEP slot1"));
  ASSERT_TRUE(two.is_object() && one.is_object()) << all;
  EXPECT_NE(after("STEP slot2", 2).find("\"" + two["weapon"].get<std::string>() + "\""), std::string::npos) << all;
  EXPECT_NE(after("STEP slot1", 2).find("\"" + one["weapon"].get<std::string>() + "\""), std::string::npos) << all;
  EXPECT_NE(one["weapon"], two["weapon"]);
  EXPECT_NE(all.find("active Canvas/lowHealthOffer = true\nSTEP popup"), std::string::npos) << all;
  EXPECT_EQ(after("STEP popup"), "active Canvas/lowHealthOffer = false") << "NO THANKS was clicked\n" << all;
  EXPECT_EQ(after("STEP popup", 2), "timescale = 1") << all;

  // The HUD in the screenshot: digits of the ammunition and of the clock.
  Shot hud;
  ASSERT_TRUE(hud.Load(dir + "/hud.png"));
  Engine level;
  InstallPlatformModules(level);
  ASSERT_TRUE(level.Scenes().LoadSceneNow("Env_1"));
  EXPECT_GT(hud.Ink(RectOf(level, "Canvas/HUD/ammo/value")), 40) << "the ammunition is drawn";
  EXPECT_GT(hud.Ink(RectOf(level, "Canvas/HUD/clock/value")), 30) << "the clock is drawn";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace outpost::render
