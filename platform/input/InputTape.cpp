/*
 * Takes down what is fed to the game with the number of the frame it belongs to, and later feeds
 * it again at the same points. While recording, Note appends events that Taking lets through, and
 * EndFrame appends frame lengths and periodic digests. In playback PlayBeforeFrame applies the
 * between-frame events and PlayInFrame the in-frame ones, both through Apply and one shared
 * cursor, while EndFrame compares digests. The Nested and Source guards keep the counters that
 * tell Taking whose calls count.
 */
#include "platform/input/InputTape.h"

#include <charconv>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Fnv.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/input/ReplayPilot.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"

namespace outpost {

namespace {

// A whole word at a time (the level's tree is thousands of objects, digested once a second):
// a multiply and a shift mix each 64 bits in.
struct Mix {
  uint64_t h = 0x9E3779B97F4A7C15ULL;
  void Word(uint64_t w) {
    // The multiply carries differences only towards the high bits; the shift below brings them
    // back down to the low ones.
    h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
    h ^= h >> 32;
  }
  // Packs the bit patterns, not the values, so even a difference in the last bit of a float, or 0
  // against -0, changes the digest.
  void Floats(float a, float b) {
    uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    Word(static_cast<uint64_t>(x) << 32 | y);
  }
};

// Which objects there are, which are active and where they stand: what a level's play moves.
// Below an inactive object nothing plays (a level's scene holds every layout, one shown).
void DigestTree(Mix& m, const Entity& e) {
  // Child count and active bit share a word: three children give 7 when active, 6 when not. An
  // inactive object still adds this word, so switching one off shows.
  m.Word(e.Children().size() << 1 | (e.ActiveSelf() ? 1u : 0u));
  if (!e.ActiveSelf()) return;
  const Vec3 p = e.LocalPosition();
  const Quat q = e.LocalRotation();
  m.Floats(p.x, p.y);
  m.Floats(p.z, q.x);
  m.Floats(q.y, q.z);
  m.Floats(q.w, 0);
  for (const auto& c : e.Children()) DigestTree(m, *c);
}

}  // namespace

void InputTape::StartRecording(Engine& engine) {
  engine_ = &engine;
  mode_ = Mode::Recording;
  baseFrame_ = engine.GetTime().frameCount;
  // Called from a scene switch, the frame that switched is still running: the tape starts
  // with the frame after it.
  if (engine.GetTime().inFrame) ++baseFrame_;
  events_.clear();
  checks_.clear();
  frameSeconds_.clear();
  nested_ = sources_ = 0;
  diverged_.reset();
}

void InputTape::Stop() {
  mode_ = Mode::Off;
  feeding_ = false;
}

// The cursors only move forward, so events must be in frame order, with a frame's between-frame
// events ahead of its in-frame ones, as recording appends them.
void InputTape::StartPlayback(Engine& engine, std::vector<TapeEvent> events, std::vector<TapeCheck> checks,
                              std::vector<double> frameSeconds) {
  engine_ = &engine;
  mode_ = Mode::Playing;
  baseFrame_ = engine.GetTime().frameCount;
  if (engine.GetTime().inFrame) ++baseFrame_;
  events_ = std::move(events);
  checks_ = std::move(checks);
  frameSeconds_ = std::move(frameSeconds);
  nextEvent_ = nextCheck_ = 0;
  nested_ = sources_ = 0;
  diverged_.reset();
}

// With a base of 100, an engine count of 103 gives 3. While the count is still below the base the
// result is 0 instead of an unsigned wrap.
uint32_t InputTape::Frame() const {
  const uint64_t now = engine_ ? engine_->GetTime().frameCount : 0;
  return now > baseFrame_ ? static_cast<uint32_t>(now - baseFrame_) : 0;
}

uint32_t InputTape::FramesPlayed() const { return mode_ == Mode::Playing || !engine_ ? Frame() : 0; }

// Between frames a call is taken with or without a source; during a frame only while a Source is
// alive. A live Nested shuts out both.
bool InputTape::Taking() const {
  return mode_ == Mode::Recording && engine_ && nested_ == 0 && (sources_ > 0 || !engine_->GetTime().inFrame);
}

bool InputTape::Blocks() const {
  return mode_ == Mode::Playing && !feeding_ && engine_ && !engine_->GetTime().inFrame;
}

void InputTape::Note(TapeKind kind, std::string_view name, int id, float x, float y) {
  if (!Taking()) return;
  TapeEvent e;
  e.frame = Frame();
  e.inFrame = engine_->GetTime().inFrame;
  e.kind = kind;
  if (e.inFrame) {
    // The draws since the mark belong to this event: a mark at 40 and a generator at 43 store 3,
    // and the mark moves to 43 for the next one.
    const uint64_t draws = engine_->GetRandom().Draws();
    e.draws = static_cast<uint32_t>(draws - drawMark_);
    drawMark_ = draws;
  }
  e.name = std::string(name);
  e.id = id;
  e.x = x;
  e.y = y;
  events_.push_back(std::move(e));
}

// Asks Taking first so that the place, a walk over siblings at each level, is built only for a
// call that will be kept.
void InputTape::NoteWidget(TapeKind kind, const Entity& widget) {
  if (Taking()) Note(kind, ObjectPlace(widget));
}

InputTape* InputTape::Of(Engine& engine) {
  Input* in = engine.Find<Input>();
  return in ? &in->Tape() : nullptr;
}

InputTape::Nested::Nested(InputTape* tape) : tape_(tape) {
  if (tape_) ++tape_->nested_;
}
InputTape::Nested::~Nested() {
  if (!tape_) return;
  // Draws made by what the call set off belong to the game, not to the source.
  if (--tape_->nested_ == 0 && tape_->sources_ > 0 && tape_->engine_)
    tape_->drawMark_ = tape_->engine_->GetRandom().Draws();
}

// Only the outermost source sets the mark, so one opened inside another does not lose draws
// already made.
InputTape::Source::Source(InputTape* tape) : tape_(tape) {
  if (tape_ && tape_->sources_++ == 0 && tape_->engine_) tape_->drawMark_ = tape_->engine_->GetRandom().Draws();
}
InputTape::Source::~Source() {
  if (!tape_) return;
  // Draws after the last feed get an event of their own; without it playback would leave the
  // generator behind. Note must run before the count drops, or Taking would refuse it inside the
  // frame.
  if (tape_->sources_ == 1 && tape_->engine_ && tape_->engine_->GetRandom().Draws() != tape_->drawMark_)
    tape_->Note(TapeKind::Draws);
  --tape_->sources_;
}

void InputTape::EndFrame() {
  if (mode_ == Mode::Off || !engine_) return;
  // The end of the frame that started the tape is not one of its frames.
  if (engine_->GetTime().frameCount < baseFrame_) return;
  const uint32_t frame = Frame() + 1;  // the frame count moves on after the systems' EndFrame
  if (mode_ == Mode::Recording) {
    frameSeconds_.push_back(engine_->GetTime().frameSeconds);
    // The first digest comes when frame is 60, after the frames numbered 0 to 59.
    if (frame % kCheckEvery == 0) checks_.push_back({frame, Digest(*engine_, frame)});
    return;
  }
  while (nextCheck_ < checks_.size() && checks_[nextCheck_].frame < frame) ++nextCheck_;
  // After the first mismatch nothing more is compared, so diverged_ keeps the earliest frame.
  if (diverged_ || nextCheck_ >= checks_.size() || checks_[nextCheck_].frame != frame) return;
  if (checks_[nextCheck_].digest != Digest(*engine_, frame)) {
    diverged_ = frame;
    LogLine("InputTape: the world differs from the recording after frame " + std::to_string(frame));
  }
  ++nextCheck_;
}

std::optional<double> InputTape::PlayBeforeFrame() {
  if (mode_ != Mode::Playing || !engine_ || diverged_) return std::nullopt;
  const uint32_t frame = Frame();
  if (frame >= frameSeconds_.size()) return std::nullopt;
  // Events of earlier slots that were never reached (a source that did not run) are dropped.
  while (nextEvent_ < events_.size() && events_[nextEvent_].frame < frame) ++nextEvent_;
  // Stops at the frame's first in-frame event, which stays under the cursor for PlayInFrame.
  while (nextEvent_ < events_.size() && events_[nextEvent_].frame == frame && !events_[nextEvent_].inFrame)
    Apply(events_[nextEvent_++]);
  return frameSeconds_[frame];
}

void InputTape::PlayInFrame() {
  if (mode_ != Mode::Playing || !engine_) return;
  const uint32_t frame = Frame();
  while (nextEvent_ < events_.size() && events_[nextEvent_].frame < frame) ++nextEvent_;
  while (nextEvent_ < events_.size() && events_[nextEvent_].frame == frame && events_[nextEvent_].inFrame) {
    const TapeEvent& e = events_[nextEvent_++];
    // The draws come before the feed, as they did in the source, so whatever the feed sets off
    // finds the generator in the recorded state.
    DrawFor(e.draws);
    Apply(e);
  }
}

// The numbers are thrown away; only the generator's advance matters. This counts on one NextU32
// being one of the draws Note measured.
void InputTape::DrawFor(uint32_t draws) {
  Random& random = engine_->GetRandom();
  for (uint32_t i = 0; i < draws; ++i) random.NextU32();
}

void InputTape::Apply(const TapeEvent& e) {
  Input& in = engine_->Get<Input>();
  // Lets the tape's own feeds past Blocks, which would otherwise refuse them between frames.
  feeding_ = true;
  switch (e.kind) {
    case TapeKind::Axis: in.SetAxis(e.name, e.x); break;
    case TapeKind::AxisDelta: in.AddAxisDelta(e.name, e.x); break;
    case TapeKind::ButtonDown: in.PressButton(e.name); break;
    case TapeKind::ButtonUp: in.ReleaseButton(e.name); break;
    case TapeKind::KeyDown: in.KeyDown(e.name); break;
    case TapeKind::KeyUp: in.KeyUp(e.name); break;
    case TapeKind::PointerDown: in.PointerDown(e.id, {e.x, e.y}); break;
    case TapeKind::PointerMove: in.PointerMove(e.id, {e.x, e.y}); break;
    case TapeKind::PointerUp: in.PointerUp(e.id, {e.x, e.y}); break;
    case TapeKind::Device: in.NoteDevice(static_cast<InputDevice>(e.id)); break;
    // Nothing to feed: PlayInFrame has already made the draws.
    case TapeKind::Draws: break;
    case TapeKind::Press:
    case TapeKind::HoldDown:
    case TapeKind::HoldUp:
    case TapeKind::Attach:
    case TapeKind::Detach: {
      Entity* target = FindPlace(*engine_, e.name);
      if (!target) {
        LogLine("InputTape: no object at " + e.name + " for frame " + std::to_string(e.frame));
        break;
      }
      // Switched off and on as the source was, the stand-in keeps its place in the frame's order.
      if (e.kind == TapeKind::Attach) {
        if (auto* pilot = target->GetComponent<ReplayPilot>())
          pilot->SetEnabled(true);
        else
          target->AddComponent<ReplayPilot>();
      } else if (e.kind == TapeKind::Detach) {
        if (auto* pilot = target->GetComponent<ReplayPilot>()) pilot->SetEnabled(false);
      } else if (e.kind == TapeKind::Press) {
        // An object that is found but lacks the component is passed over without a log line.
        if (auto* b = target->GetComponent<Button>()) b->Press();
      } else if (auto* h = target->GetComponent<HoldButton>()) {
        if (e.kind == TapeKind::HoldDown)
          h->Hold();
        else
          h->Release();
      }
      break;
    }
  }
  feeding_ = false;
}

std::string InputTape::ObjectPlace(const Entity& e) {
  std::vector<size_t> indexes;
  const Entity* at = &e;
  for (; at->Parent(); at = at->Parent()) {
    const auto& siblings = at->Parent()->Children();
    for (size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == at) indexes.push_back(i);
  }
  const Scene* scene = at->OwnerScene();
  if (scene && scene->Name() == "DontDestroyOnLoad") return "P/" + e.Path();
  std::string place = "A";
  if (scene) {
    const auto& roots = scene->Roots();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i].get() == at) indexes.push_back(i);
  }
  // Indexes were gathered from the object up to its root, so they are written backwards: 5, 0, 2
  // becomes "A2/0/5".
  for (size_t i = indexes.size(); i-- > 0;) place += std::to_string(indexes[i]) + (i ? "/" : "");
  return place;
}

// Gives null for a malformed place, an index past the end of its list, or a bare "A", which names
// no object.
Entity* InputTape::FindPlace(Engine& engine, std::string_view place) {
  if (place.rfind("P/", 0) == 0) return engine.Scenes().PersistentScene().FindPath(std::string(place.substr(2)));
  if (place.empty() || place[0] != 'A') return nullptr;
  Scene* scene = engine.Scenes().ActiveScene();
  if (!scene) return nullptr;
  const char* p = place.data() + 1;
  const char* end = place.data() + place.size();
  Entity* at = nullptr;
  while (p < end) {
    size_t i = 0;
    auto [next, ec] = std::from_chars(p, end, i);
    if (ec != std::errc()) return nullptr;
    const auto& list = at ? at->Children() : scene->Roots();
    if (i >= list.size()) return nullptr;
    at = list[i].get();
    p = next;
    if (p < end && *p++ != '/') return nullptr;
  }
  return at;
}

uint64_t InputTape::Digest(Engine& engine, uint32_t frame) {
  Fnv f;
  f.Value(frame);
  f.Value(engine.GetTime().time);
  const Random::State r = engine.GetRandom().GetState();
  f.Value(r.state);
  f.Value(r.inc);
  // The level only: what a session made persistent on its way there comes in its own order.
  Mix m;
  // The frame number, game time and generator state seed the tree's digest; with no active scene
  // they are all it covers.
  m.Word(f.h);
  if (Scene* scene = engine.Scenes().ActiveScene()) {
    f.Text(scene->Name());
    m.Word(scene->Roots().size());
    for (const auto& root : scene->Roots()) DigestTree(m, *root);
  }
  return m.h;
}

}  // namespace outpost
