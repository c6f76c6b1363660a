#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace outpost {

void Input::SetAxis(std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  it->second.value = std::isfinite(value) ? value : 0.0f;
  it->second.delta = false;
  it->second.pendingDelta = 0;
}

void Input::AddAxisDelta(std::string_view name, float delta) {
  if (!std::isfinite(delta)) return;
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  it->second.delta = true;
  it->second.pendingDelta += delta;
}

float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.value;
}

void Input::PressButton(std::string_view name) { feed_.push_back({FeedKind::ButtonDown, std::string(name), 0, {}}); }
void Input::ReleaseButton(std::string_view name) { feed_.push_back({FeedKind::ButtonUp, std::string(name), 0, {}}); }

bool Input::GetButton(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.held;
}
bool Input::GetButtonDown(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down;
}
bool Input::GetButtonUp(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up;
}

void Input::PointerDown(int id, Vec2 position) { feed_.push_back({FeedKind::PointerDown, {}, id, position}); }
void Input::PointerMove(int id, Vec2 position) { feed_.push_back({FeedKind::PointerMove, {}, id, position}); }
void Input::PointerUp(int id, Vec2 position) { feed_.push_back({FeedKind::PointerUp, {}, id, position}); }

void Input::Tap(Vec2 position, int id) {
  PointerDown(id, position);
  PointerUp(id, position);
}

Touch* Input::TouchById(int id) {
  for (auto& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

const Touch* Input::FindTouch(int id) const {
  for (const auto& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

bool Input::IsPointerOverWidget(int id) const {
  const Touch* t = FindTouch(id);
  return t && t->overWidget;
}

void Input::Reset() {
  axes_.clear();
  buttons_.clear();
  feed_.clear();
  touches_.clear();
  router_.CancelAll();
}

void Input::BeginFrame(Engine& engine) {
  // Last frame's edges and finished touches are over.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (auto& [name, b] : buttons_) b.down = b.up = false;
  for (auto& [name, a] : axes_)
    if (a.delta) {
      a.value = a.pendingDelta;
      a.pendingDelta = 0;
    }

  // Widget calls may feed more input; that waits for the next frame.
  applying_.swap(feed_);
  for (const Feed& f : applying_) {
    switch (f.kind) {
      case FeedKind::ButtonDown: {
        auto it = buttons_.find(f.name);
        if (it == buttons_.end()) it = buttons_.emplace(f.name, ButtonState{}).first;
        if (!it->second.held) it->second.down = true;
        it->second.held = true;
        break;
      }
      case FeedKind::ButtonUp: {
        auto it = buttons_.find(f.name);
        if (it == buttons_.end() || !it->second.held) break;
        it->second.held = false;
        it->second.up = true;
        break;
      }
      case FeedKind::PointerDown: {
        if (Touch* old = TouchById(f.id)) {
          // A press on a finger still down: its release was lost.
          router_.Up(engine, f.id, old->position);
          std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == f.id; });
        }
        lastPointer_ = f.position;
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.phase = TouchPhase::Began;
        t.overWidget = router_.Down(engine, f.id, f.position);
        touches_.push_back(t);
        break;
      }
      case FeedKind::PointerMove: {
        Touch* t = TouchById(f.id);
        lastPointer_ = f.position;
        if (!t || t->phase == TouchPhase::Ended) break;
        t->deltaPosition = t->deltaPosition + (f.position - t->position);
        t->position = f.position;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        router_.Move(engine, f.id, f.position);
        break;
      }
      case FeedKind::PointerUp: {
        Touch* t = TouchById(f.id);
        lastPointer_ = f.position;
        if (!t || t->phase == TouchPhase::Ended) break;
        t->deltaPosition = t->deltaPosition + (f.position - t->position);
        t->position = f.position;
        t->phase = TouchPhase::Ended;
        router_.Up(engine, f.id, f.position);
        break;
      }
    }
  }
  applying_.clear();
}

void Input::SceneUnloaded(Engine&, Scene&) { router_.CancelAll(); }

}  // namespace outpost
