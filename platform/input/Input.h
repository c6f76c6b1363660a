#pragma once
// The input service: what devices (later), the console and the autopilot feed, and what the
// game reads. Everything fed between two frames is applied at the start of the next frame
// (BeginFrame, the first system of the frame after audio), so a frame sees one consistent state:
//
//   axes     by name ("Horizontal", "Vertical", "Mouse X", "Mouse Y", any other). SetAxis holds
//            a value until changed; AddAxisDelta adds to a value that lasts one frame
//            (mouse and look movement).
//   buttons  by name ("Fire1", "Jump", key names): held, and pressed or released this frame.
//   touches  pointers by id with position (reference px, top-left origin), movement since the
//            last frame, phase, and whether the press began over a widget. Touch presses,
//            drags and releases are also routed to widgets (PointerRouter).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerRouter.h"

namespace outpost {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{};       // reference px
  Vec2 deltaPosition{};  // movement since the last frame, reference px
  TouchPhase phase = TouchPhase::Began;
  bool overWidget = false;  // the press began over a widget (controls should ignore it)
};

// The engine's input service and module: engine.Get<Input>().
class Input : public EngineSystem {
 public:
  static constexpr const char* kServiceName = "input module";
  SystemId Id() const override { return SystemId::Input; }

  // Axes.
  void SetAxis(std::string_view name, float value);
  void AddAxisDelta(std::string_view name, float delta);
  float GetAxis(std::string_view name) const;  // 0 for an axis never fed

  // Buttons. Edges fed before a frame show as down/up during that frame.
  void PressButton(std::string_view name);
  void ReleaseButton(std::string_view name);
  bool GetButton(std::string_view name) const;      // held
  bool GetButtonDown(std::string_view name) const;  // pressed this frame
  bool GetButtonUp(std::string_view name) const;    // released this frame

  // Pointers (touches, the mouse as pointer 0), reference px.
  void PointerDown(int id, Vec2 position);
  void PointerMove(int id, Vec2 position);
  void PointerUp(int id, Vec2 position);
  // A press and a release at the same point in the same frame.
  void Tap(Vec2 position, int id = 0);
  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // The touch with this finger id this frame, or nullptr.
  const Touch* FindTouch(int id) const;
  bool IsPointerOverWidget(int id) const;
  // The last known position of any pointer (the mouse position), reference px.
  Vec2 PointerPosition() const { return lastPointer_; }

  // Drops every held button, touch and held axis value (the application paused, a scene
  // switch in tests).
  void Reset();

  // Applies what was fed since the last frame; routes pointer events to widgets.
  void BeginFrame(Engine& engine) override;
  // Presses on widgets of an unloaded scene end there; fingers stay down.
  void SceneUnloaded(Engine& engine, Scene& scene) override;
  PointerRouter& Router() { return router_; }

 private:
  struct Axis {
    float value = 0;
    float pendingDelta = 0;
    bool delta = false;  // fed by AddAxisDelta: lasts one frame
  };
  struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  enum class FeedKind { ButtonDown, ButtonUp, PointerDown, PointerMove, PointerUp };
  struct Feed {
    FeedKind kind;
    std::string name;
    int id = 0;
    Vec2 position{};
  };
  Touch* TouchById(int id);

  std::unordered_map<std::string, Axis, StringHash, std::equal_to<>> axes_;
  std::unordered_map<std::string, ButtonState, StringHash, std::equal_to<>> buttons_;
  std::vector<Feed> feed_;
  std::vector<Feed> applying_;
  std::vector<Touch> touches_;
  Vec2 lastPointer_{};
  PointerRouter router_;
};

}  // namespace outpost
