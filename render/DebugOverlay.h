#pragma once
// The in-window console and inspector (Dear ImGui), toggled with the back-quote key. The
// console runs the same commands as scripts (lines go to the front end's line runner, so a
// `wait` passes in real time); the inspector shows the loaded scenes' object tree and each
// component's registered fields, editable live through the registry.
#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace outpost {
class Engine;
class Entity;
class Component;
}  // namespace outpost

namespace outpost::render {

class DebugOverlay {
 public:
  // `submit` runs a typed console line; it returns what the line printed.
  using LineRunner = std::function<std::string(const std::string& line)>;

  DebugOverlay(SDL_Window* window, void* glContext, LineRunner submit);
  ~DebugOverlay();
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  bool Visible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }
  // Returns true when the event belongs to the overlay (the toggle key, or typing/clicking in
  // it) and must not reach the game.
  bool Handle(const SDL_Event& event);
  // Builds and draws the windows over the frame (call after the game's drawing, before the
  // swap): the console and inspector while visible, and the save's notice whenever the store
  // has one that no menu on screen shows.
  void Draw(Engine& engine, int width, int height);
  void Print(const std::string& text);

 private:
  // The store's notice at the top of the window (a level does not show it itself).
  void NoticeBar(int width);
  void ConsoleWindow();
  void InspectorWindow(Engine& engine);
  void TreeNode(Entity& e);
  void ComponentFields(Engine& engine, Component& c);

  LineRunner submit_;
  bool visible_ = false;
  bool focusInput_ = false;
  std::vector<std::string> lines_;
  std::vector<std::string> history_;
  int historyPos_ = -1;
  char input_[512] = {0};
  uint64_t selected_ = 0;  // object id
  std::string editError_;
  unsigned noticeVersion_ = 0;  // the store's NoticeVersion() of notice_
  std::string notice_;
};

}  // namespace outpost::render
