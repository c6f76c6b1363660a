/*
 * Collects input between frames and turns it into the state the game reads. Buttons, key presses
 * and pointer events queue in feed_ until BeginFrame applies them in order, setting edges and
 * touch phases and passing pointer events to the widget router. Axes skip the queue: SetAxis
 * writes its value at once, while deltas add up until BeginFrame publishes them. Held keys also
 * change at once, and key calls become button calls through the bindings. Feeding calls first ask
 * the tape whether it blocks them, before touching any state.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace outpost {

namespace {
// The keys a new player finds (docs/input.md, docs/how-to-play.md). Names are SDL's key names.
const KeyBinding kDefaultBindings[] = {
    {"MoveForward", "W", "Up"},       {"MoveBack", "S", "Down"},      {"MoveLeft", "A", "Left"},
    {"MoveRight", "D", "Right"},      {"Jump", "Space", ""},          {"Sprint", "Left Shift", ""},
    {"Crouch", "C", ""},              {"Reload", "R", ""},            {"Grenade", "G", ""},
    {"Heal", "H", ""},                {"SwitchWeapon", "Q", ""},      {"PreviousWeapon", "Z", ""},
    {"Weapon1", "1", ""},             {"Weapon2", "2", ""},           {"Use", "E", ""},
    {"Submit", "Return", ""},         {"Pause", "Escape", ""},
};
}  // namespace

Input::Input() { ResetKeyBindings(); }

// Replaces the whole list, so every rebinding made through BindKey is lost.
void Input::ResetKeyBindings() { bindings_.assign(std::begin(kDefaultBindings), std::end(kDefaultBindings)); }

std::string Input::KeyOf(std::string_view button) const {
  for (const KeyBinding& b : bindings_)
    if (b.button == button) return b.key;
  return {};
}

bool Input::BindKey(std::string_view button, std::string_view key) {
  if (key.empty()) return false;
  auto mine = std::find_if(bindings_.begin(), bindings_.end(), [&](const KeyBinding& b) { return b.button == button; });
  if (mine == bindings_.end()) return false;
  // Takes the key away from the other buttons before it is assigned. With the defaults, giving
  // Jump "R" hands Reload Jump's old "Space"; this has to happen while mine still holds the old
  // key. Giving Jump "Up" just clears MoveForward's alternate, with nothing in exchange.
  for (KeyBinding& other : bindings_) {
    if (&other == &*mine) continue;
    if (other.key == key) other.key = mine->key;
    if (other.alternate == key) other.alternate.clear();
  }
  mine->key = std::string(key);
  // A button given its own alternate as main key would otherwise list the same key twice.
  if (mine->alternate == key) mine->alternate.clear();
  return true;
}

void Input::KeyDown(std::string_view key) {
  if (tape_.Blocks()) return;
  tape_.Note(TapeKind::KeyDown, key);
  // Lives until the function returns, so the PressButton calls below, which go to the tape
  // themselves, run inside it.
  InputTape::Nested nested(&tape_);
  device_ = InputDevice::MouseKeyboard;
  // A repeated press of a held key adds no second edge, though it still counts as keyboard use.
  if (std::find(heldKeys_.begin(), heldKeys_.end(), key) != heldKeys_.end()) return;
  heldKeys_.emplace_back(key);
  feed_.push_back({FeedKind::Key, std::string(key), 0, {}});
  for (const KeyBinding& b : bindings_)
    if (b.key == key || b.alternate == key) PressButton(b.button);
}

void Input::KeyUp(std::string_view key) {
  if (tape_.Blocks()) return;
  tape_.Note(TapeKind::KeyUp, key);
  InputTape::Nested nested(&tape_);
  auto it = std::find(heldKeys_.begin(), heldKeys_.end(), key);
  if (it == heldKeys_.end()) return;
  // Must come before the ButtonKeyHeld test below, or the key being released would itself keep its
  // button held. With W and Up both down, releasing W leaves MoveForward held until Up goes too.
  heldKeys_.erase(it);
  for (const KeyBinding& b : bindings_)
    if ((b.key == key || b.alternate == key) && !ButtonKeyHeld(b.button)) ReleaseButton(b.button);
}

bool Input::ButtonKeyHeld(std::string_view button) const {
  for (const KeyBinding& b : bindings_)
    if (b.button == button)
      for (const std::string& k : heldKeys_)
        if (k == b.key || (!b.alternate.empty() && k == b.alternate)) return true;
  return false;
}

void Input::SetPointerCaptureWanted(bool wanted) {
  captureWanted_ = wanted;
  // Set even when wanted is false, which tells a scene that said no from one that never said.
  captureManaged_ = true;
}

// The value can be read at once, without waiting for BeginFrame. A value that is not finite is
// stored as 0, and any movement still pending on the axis is dropped.
void Input::SetAxis(std::string_view name, float value) {
  if (tape_.Blocks()) return;
  auto it = axes_.find(name);
  // Setting the value it holds changes nothing, and a device sets its axes every frame.
  if (it == axes_.end() || it->second.delta || it->second.value != value || !std::isfinite(value))
    tape_.Note(TapeKind::Axis, name, 0, value);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  it->second.value = std::isfinite(value) ? value : 0.0f;
  it->second.delta = false;
  it->second.pendingDelta = 0;
}

// GetAxis does not see the movement until BeginFrame. Deltas of 3 and 4 fed before one frame read
// as 7 in it, and as 0 in the next if nothing more is fed.
void Input::AddAxisDelta(std::string_view name, float delta) {
  if (!std::isfinite(delta) || tape_.Blocks()) return;
  tape_.Note(TapeKind::AxisDelta, name, 0, delta);
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  it->second.delta = true;
  it->second.pendingDelta += delta;
}

float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.value;
}

void Input::PressButton(std::string_view name) {
  if (tape_.Blocks()) return;
  tape_.Note(TapeKind::ButtonDown, name);
  feed_.push_back({FeedKind::ButtonDown, std::string(name), 0, {}});
}
void Input::ReleaseButton(std::string_view name) {
  if (tape_.Blocks()) return;
  tape_.Note(TapeKind::ButtonUp, name);
  feed_.push_back({FeedKind::ButtonUp, std::string(name), 0, {}});
}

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

void Input::PointerDown(int id, Vec2 position) {
  if (tape_.Blocks()) return;
  tape_.Note(TapeKind::PointerDown, {}, id, position.x, position.y);
  feed_.push_back({FeedKind::PointerDown, {}, id, position});
}
void Input::PointerMove(int id, Vec2 position) {
  if (tape_.Blocks()) return;
  tape_.Note(TapeKind::PointerMove, {}, id, position.x, position.y);
  feed_.push_back({FeedKind::PointerMove, {}, id, position});
}
void Input::PointerUp(int id, Vec2 position) {
  if (tape_.Blocks()) return;
  tape_.Note(TapeKind::PointerUp, {}, id, position.x, position.y);
  feed_.push_back({FeedKind::PointerUp, {}, id, position});
}

// Both events are applied by the same BeginFrame, so the game sees the touch already Ended, while
// the router gets the press and then the release.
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

// Held buttons vanish without an up edge, and a later KeyUp for a forgotten key does nothing.
// Bindings, the active device, the pointer position and the capture flags stay as they are.
void Input::Reset() {
  axes_.clear();
  buttons_.clear();
  feed_.clear();
  touches_.clear();
  heldKeys_.clear();
  keyPressed_.clear();
  router_.CancelAll();
}

void Input::BeginFrame(Engine& engine) {
  // Last frame's edges and finished touches are over.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  // Assumes no movement until an event of this frame says otherwise; touches that ended were kept
  // for one frame so the game could see them, and are gone by now.
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (auto& [name, b] : buttons_) b.down = b.up = false;
  keyPressed_.clear();
  // Runs for delta axes that were not fed as well, which is what brings them back to 0.
  for (auto& [name, a] : axes_)
    if (a.delta) {
      a.value = a.pendingDelta;
      a.pendingDelta = 0;
    }

  // Widget calls may feed more input; that waits for the next frame.
  applying_.swap(feed_);
  // Order matters: a press and release fed before the same frame leave down and up both true and
  // held false, so a quick press is not lost.
  for (const Feed& f : applying_) {
    switch (f.kind) {
      case FeedKind::ButtonDown: {
        auto it = buttons_.find(f.name);
        if (it == buttons_.end()) it = buttons_.emplace(f.name, ButtonState{}).first;
        // A second press of a held button, such as Up while W is down, makes no new down edge.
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
      case FeedKind::Key:
        // Of several keys pressed before one frame, the last one wins.
        keyPressed_ = f.name;
        break;
      case FeedKind::PointerDown: {
        // A finger (ids from 1) is touch use; the mouse is pointer 0.
        if (f.id > 0) device_ = InputDevice::Touch;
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
        // Updated before the touch lookup, so a mouse moving with no button down still moves the
        // pointer position.
        lastPointer_ = f.position;
        if (!t || t->phase == TouchPhase::Ended) break;
        // Adds up over the frame: moves from 10 to 14 to 17 give a delta of 7.
        t->deltaPosition = t->deltaPosition + (f.position - t->position);
        t->position = f.position;
        // A touch that began this frame stays Began, so the game does not miss its start.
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
  // Leaves an empty list for the next swap; otherwise these events would end up back in feed_ and
  // be applied again.
  applying_.clear();
}

void Input::EndFrame(Engine&) { tape_.EndFrame(); }

void Input::SceneUnloaded(Engine&, Scene&) {
  // Cancels the router's presses but leaves touches_ alone, so fingers still down carry over to
  // the next scene.
  router_.CancelAll();
  // The next scene says for itself whether it wants the pointer.
  captureManaged_ = captureWanted_ = false;
}

}  // namespace outpost
