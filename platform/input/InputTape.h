#pragma once
// The input tape: what was fed to the game, frame by frame, so that a stretch of play can be
// played again to the bit (the game's replays). Everything the input service is fed from
// outside a frame (devices, the console, a script, a run that presses widgets) is taken down
// with the number of frames run so far; so is what a source component feeds from inside its
// update (the autopilot), together with the random numbers it drew before each feed, since
// those come from the engine's one generator that the game's own draws share. What the game
// feeds itself during a frame (a widget's binding pressing a button) is not taken: playing the
// tape back makes the game do it again.
//
// Playing back, the tape feeds its events at the same moments: between frames before the frame
// they preceded, and from inside a `ReplayPilot` (which stands where the source stood) during
// the frame. Meanwhile the input service ignores feeds from outside the frame, so a device
// cannot disturb the replay. Every kCheckEvery frames a digest of the level (its objects,
// their activity and transforms, game time and the generator's state) is taken while
// recording and compared while playing: a replay that no longer plays as it was recorded is
// caught at the first digest that differs instead of running on into another game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outpost {

class Engine;
class Entity;

enum class TapeKind : uint8_t {
  Axis,         // SetAxis(name, x)
  AxisDelta,    // AddAxisDelta(name, x)
  ButtonDown,   // PressButton(name)
  ButtonUp,     // ReleaseButton(name)
  KeyDown,      // KeyDown(name)
  KeyUp,        // KeyUp(name)
  PointerDown,  // PointerDown(id, (x, y))
  PointerMove,  // PointerMove(id, (x, y))
  PointerUp,    // PointerUp(id, (x, y))
  Device,       // NoteDevice(id)
  Press,        // a button pressed by a run or the console (name: its object)
  HoldDown,     // a hold button held ... (name: its object)
  HoldUp,       // ... and let go
  Attach,       // a source component started on the object `name`
  Draws,        // nothing fed: the source's last draws of the frame
  Detach,       // the source on the object `name` was switched off (switching it on again is an Attach)
};

struct TapeEvent {
  uint32_t frame = 0;    // frames run since the tape started when it was fed
  bool inFrame = false;  // fed by a source during a frame, not between frames
  TapeKind kind = TapeKind::Axis;
  uint32_t draws = 0;    // random numbers the source drew before this (inFrame only)
  std::string name;      // axis, button or key name; an object's place (ObjectPlace)
  int id = 0;            // pointer id; device number
  float x = 0, y = 0;    // axis value or delta; pointer position, reference px
  bool operator==(const TapeEvent&) const = default;
};

// A digest of the world after the frame `frame`.
struct TapeCheck {
  uint32_t frame = 0;
  uint64_t digest = 0;
  bool operator==(const TapeCheck&) const = default;
};

class InputTape {
 public:
  static constexpr uint32_t kCheckEvery = 60;  // frames between digests: a second at 60 a second
  enum class Mode { Off, Recording, Playing };

  Mode GetMode() const { return mode_; }

  // Recording: from the moment between two frames (or the end of a frame's scene switch)
  // that this is called at. Earlier events and digests are dropped.
  void StartRecording(Engine& engine);
  // Stops recording or playing; what was recorded stays readable.
  void Stop();
  const std::vector<TapeEvent>& Events() const { return events_; }
  const std::vector<TapeCheck>& Checks() const { return checks_; }
  // The real seconds each recorded frame was given, in order.
  const std::vector<double>& FrameSeconds() const { return frameSeconds_; }

  // Playing back `events` and comparing `checks`, from this moment (which must be the one
  // the recording started at). Frame lengths are the caller's (PlayBeforeFrame returns them).
  void StartPlayback(Engine& engine, std::vector<TapeEvent> events, std::vector<TapeCheck> checks,
                     std::vector<double> frameSeconds);
  // Between frames: feeds what was fed before the next frame and returns its length, or
  // nothing when the tape has no frame left (or it diverged).
  std::optional<double> PlayBeforeFrame();
  // From inside a ReplayPilot's update: the source's feeds and draws of this frame.
  void PlayInFrame();
  // Frames played so far, and the tape's length.
  uint32_t FramesPlayed() const;
  uint32_t FrameCount() const { return static_cast<uint32_t>(frameSeconds_.size()); }
  // The first frame whose digest differed from the recorded one; nothing while they agree.
  std::optional<uint32_t> DivergedAt() const { return diverged_; }

  // Called by the input service, the widgets and the sources. Each takes the call down when
  // recording and the call comes from outside a frame or from inside a source.
  void Note(TapeKind kind, std::string_view name = {}, int id = 0, float x = 0, float y = 0);
  void NoteWidget(TapeKind kind, const Entity& widget);
  // While one is alive, what a taken call does in turn is not taken again (a key press
  // presses buttons; a pressed button's bindings feed input).
  class Nested {
   public:
    explicit Nested(InputTape* tape);  // null: nothing to do
    ~Nested();
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    InputTape* tape_;
  };
  // While one is alive, the calls of the frame come from a source (the autopilot's update).
  class Source {
   public:
    explicit Source(InputTape* tape);  // null: nothing to do
    ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

   private:
    InputTape* tape_;
  };
  // True when a feed must be ignored: the tape is playing and the feed is not its own, from
  // outside a frame (a device, the console).
  bool Blocks() const;

  // After every frame (the input service's EndFrame): the frame's length and, now and then,
  // the digest.
  void EndFrame();

  // An object's place, and back: in the active scene by child indexes from its root ("A2/0/5":
  // the third root, its first child, that one's sixth), in the persistent one by its path
  // ("P/UserStatsHolder"), since what a session has made persistent comes in its own order.
  static std::string ObjectPlace(const Entity& e);
  static Entity* FindPlace(Engine& engine, std::string_view place);
  // The tape of `engine`'s input service; null when the engine has none installed.
  static InputTape* Of(Engine& engine);
  // The digest of `engine`'s world now.
  static uint64_t Digest(Engine& engine, uint32_t frame);

 private:
  bool Taking() const;
  uint32_t Frame() const;
  void Apply(const TapeEvent& e);
  void DrawFor(uint32_t draws);

  Engine* engine_ = nullptr;
  Mode mode_ = Mode::Off;
  uint64_t baseFrame_ = 0;  // the engine's frame count when the tape started
  std::vector<TapeEvent> events_;
  std::vector<TapeCheck> checks_;
  std::vector<double> frameSeconds_;
  int nested_ = 0;
  int sources_ = 0;
  uint64_t drawMark_ = 0;  // the generator's draws at the source's last event
  // Playing.
  size_t nextEvent_ = 0;
  size_t nextCheck_ = 0;
  bool feeding_ = false;
  std::optional<uint32_t> diverged_;
};

}  // namespace outpost
