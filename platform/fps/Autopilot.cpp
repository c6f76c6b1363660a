/*
 * Plays the player's side by feeding the Input service once a frame. OnUpdate gathers the senses,
 * adds the current goal, lets autopilot::Decide choose from them and from mind_, and hands the
 * decision to Act, which moves, looks, shoots and works the goal's widget. GoTo and ClearGoal
 * change the goal between updates, while the navigation path and the looked-up widget are cached
 * across frames. Disabling the component lets go of what it holds down, so the held state in mind_
 * and `holding` has to match what was fed.
 */
#include "platform/fps/Autopilot.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/FpsInputNames.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/FpsQueries.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRect.h"

namespace outpost {

namespace {

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// The pointer of the finger that holds a widget: not the one a tap uses (0), nor a thumb's.
constexpr int kHoldPointer = 7;

}  // namespace

// An unset `player`, or one whose object was destroyed, falls back to the object this component
// sits on.
Entity* Autopilot::PlayerObject() const {
  Entity* p = player.get();
  return p ? p : GetEntity();
}

void Autopilot::OnEnable() {
  // A replay stands a ReplayPilot here, to feed what this one feeds in its place of the frame.
  if (InputTape* tape = InputTape::Of(GetEngine()); tape && GetEntity()) tape->NoteWidget(TapeKind::Attach, *GetEntity());
  // Memory of an earlier fight is dropped here, but the goal fields are left alone, so a goal set
  // before enabling is still walked to.
  status = "idle";
  target.Reset();
  path_.clear();
  mind_.hasCover = false;
  mind_.lastHealth = -1;
  mind_.lowSince = -1;
  mind_.waitUntil = 0;
  mind_.hurtCount = 0;
  mind_.kick = {};
  handling_.weapon.clear();
}

void Autopilot::OnDisable() {
  ReleaseAll();
  if (InputTape* tape = InputTape::Of(GetEngine()); tape && GetEntity()) tape->NoteWidget(TapeKind::Detach, *GetEntity());
}

// Lifts the finger, centres the move axes and releases the buttons that mind_ records as down. The
// flags are cleared last, so a second call releases no button again.
void Autopilot::ReleaseAll() {
  Input& in = GetEngine().Get<Input>();
  HoldWidget(false);
  in.SetAxis(fps::kAxisMoveX, 0);
  in.SetAxis(fps::kAxisMoveY, 0);
  if (mind_.firing || mind_.tapDown) in.ReleaseButton(fps::kButtonFire);
  if (mind_.sprinting) in.ReleaseButton(fps::kButtonSprint);
  mind_.firing = mind_.tapDown = mind_.sprinting = false;
}

void Autopilot::GoTo(Vec3 point, const std::string& widgetPath) { GoTo(point, widgetPath, autopilot::GoalKind::Press); }

void Autopilot::GoTo(Vec3 point, const std::string& widgetPath, autopilot::GoalKind kind, bool urgent) {
  // A finger already down stays down only when the new goal is a Hold on the same widget path; any
  // other goal lifts it first.
  if (holding && (kind != autopilot::GoalKind::Hold || widgetPath != goalWidget)) HoldWidget(false);
  hasGoal = true;
  goal = point;
  goalKind = kind;
  goalUrgent = urgent;
  // The same path keeps the earlier look-up, even one that found nothing. ClearGoal is what forces
  // a new search for it.
  if (widgetPath != goalWidget) widgetLooked_ = false;
  goalWidget = widgetPath;
  path_.clear();
}

void Autopilot::ClearGoal() {
  // Must come before the reset of goalWidget_, through which a widget without a rect gets its
  // "Up".
  HoldWidget(false);
  hasGoal = false;
  goalKind = autopilot::GoalKind::Press;
  goalUrgent = false;
  goalWidget.clear();
  goalWidget_.Reset();
  widgetLooked_ = false;
  path_.clear();
}

// Copied afresh every update, so a changed field takes effect on the next one. `preferredRange`,
// `team` and the tags are not in here: they go to autopilot::Sense.
autopilot::Tuning Autopilot::TuningNow() const {
  autopilot::Tuning t;
  t.reactionTime = reactionTime;
  t.reactionJitter = reactionJitter;
  t.aimError = aimError;
  t.aimSettle = aimSettle;
  t.turnSpeed = turnSpeed;
  t.minHitChance = minHitChance;
  t.headChance = headChance;
  t.burstShots = burstShots;
  t.burstPause = burstPause;
  t.closeRange = closeRange;
  t.aimKick = aimKick;
  t.kickSettle = kickSettle;
  t.retreatHealth = retreatHealth;
  t.coverHealth = coverHealth;
  t.hideSeconds = hideSeconds;
  t.ambushRange = ambushRange;
  t.ambushSeconds = ambushSeconds;
  t.arriveDistance = arriveDistance;
  return t;
}

void Autopilot::OnUpdate() {
  Engine& engine = GetEngine();
  InputTape::Source taping(InputTape::Of(engine));
  Entity* self = PlayerObject();
  // With no player or no game time passed, nothing is sensed, decided or fed, and the repath timer
  // stands still too.
  if (!self || !self->GetComponent<FpsPlayer>() || engine.GetTime().deltaTime <= 0) return;
  autopilot::Senses& senses = senses_;
  autopilot::Sense(engine, *self, target.get(), {team, headTag, bodyTag, preferredRange}, handling_, buffers_, senses);
  senses.hasGoal = hasGoal;
  senses.goal = goal;
  senses.goalKind = goalKind;
  senses.goalUrgent = goalUrgent;
  Entity* widget = hasGoal ? GoalWidget() : nullptr;
  senses.goalWidgetShown = widget && widget->ActiveInHierarchy();
  senses.holding = holding;
  const autopilot::Tuning tuning = TuningNow();
  // The draws are kept: a second decision in this frame takes the same ones.
  // One pointer captured, so the draw fits in the function's own storage (no allocation).
  struct Draws {
    Random& random;
    std::vector<float>& kept;
    size_t next = 0;
  } draws{engine.GetRandom(), draws_};
  draws_.clear();
  const autopilot::Draw draw = [d = &draws] {
    // If the first decision took three draws, a second one reads those three back from `kept`, and
    // only a fourth would advance the engine's random source.
    if (d->next == d->kept.size()) d->kept.push_back(d->random.Value());
    return d->kept[d->next++];
  };
  // Decide changes mind_, so the state before it is kept in case the decision has to be taken
  // again.
  const autopilot::Mind before = mind_;
  autopilot::Decision d = autopilot::Decide(senses, tuning, mind_, draw);
  // The cover search runs only when a decision asks for it. The second decision then starts from
  // the same memory and the same draws and differs only by the cover found; without the restore,
  // one frame would change mind_ twice.
  if (d.lookForCover) {
    senses.cover = autopilot::LookForCover(engine, *self, senses, buffers_);
    mind_ = before;
    draws.next = 0;
    d = autopilot::Decide(senses, tuning, mind_, draw);
  }
  Act(senses, d, *self);
}

void Autopilot::Act(const autopilot::Senses& senses, const autopilot::Decision& d, Entity& self) {
  using autopilot::Button;
  Input& in = GetEngine().Get<Input>();
  status = d.status;
  // Returns before the target, the goal and the repath timer are touched, so these keep their
  // values through such a frame.
  if (d.releaseAll) {
    ReleaseAll();
    return;
  }
  if (d.releaseReload) in.ReleaseButton(fps::kButtonReload);
  if (d.targetDown) ++kills;
  // `d.target` is an index into this frame's `seen` list, negative for none. It is turned into a
  // Ref at once because the list is filled again next frame.
  target.Reset(d.target >= 0 ? senses.seen[static_cast<size_t>(d.target)].object : nullptr);
  if (d.pressReload) in.PressButton(fps::kButtonReload);
  Feed(d.look);
  Walk(senses, d.move, self, target.get());
  if (d.pressWidget) PressWidget();
  if (d.hold == Button::Press) HoldWidget(true);
  if (d.hold == Button::Release) HoldWidget(false);
  // Comes after the press and the hold, which still need goalWidget; ClearGoal empties it and
  // lifts a finger that is down.
  if (d.goalDone) ClearGoal();
  repathIn_ -= senses.dt;
  if (d.sprint == Button::Press) in.PressButton(fps::kButtonSprint);
  if (d.sprint == Button::Release) in.ReleaseButton(fps::kButtonSprint);
  if (d.fire == Button::Press) in.PressButton(fps::kButtonFire);
  if (d.fire == Button::Release) in.ReleaseButton(fps::kButtonFire);
}

void Autopilot::Walk(const autopilot::Senses& senses, const autopilot::Move& move, Entity& self, Entity* fought) {
  using Kind = autopilot::Move::Kind;
  Vec3 feet = senses.feet;
  switch (move.kind) {
    case Kind::Stand:
      Stand();
      return;
    case Kind::Toward:
      MoveAlong(senses.view, move.direction);
      return;
    case Kind::Strafe: {
      // It turns back at walls.
      float s = move.sign;
      // With sign 1 and that side blocked, it moves along -direction and stores -1 in mind_ for
      // later decisions. The other side is not tested.
      if (!autopilot::SideFree(GetEngine(), self, feet, move.direction * s)) {
        s = -s;
        mind_.zigSign = s;
      }
      MoveAlong(senses.view, move.direction * s);
      return;
    }
    case Kind::Charge:
    case Kind::Path: {
      // A charge runs straight if no line check is asked for, or if there is a target and the line
      // to it is clear. Otherwise it follows the navigation path like Kind::Path.
      bool straight = move.kind == Kind::Charge &&
                      (!move.checkLine ||
                       (fought && autopilot::ClearLine(GetEngine(), self, move.lineFrom, move.lineTo, *fought)));
      Vec3 dir = straight ? move.direction : PathDirection(feet, move.destination);
      // The sum may be longer than one; MoveAlong scales it back.
      if (move.swerve) dir = dir + move.offset;
      MoveAlong(senses.view, dir);
      if (move.lookAlong) {
        Vec3 corner = path_.empty() ? move.destination : path_.front();
        Vec3 eye = senses.eye;
        // The corner is raised or lowered to eye height, so the view stays level while walking.
        Vec2 want = autopilot::AnglesTo(eye, Vec3{corner.x, eye.y, corner.z});
        Feed(autopilot::Steer(senses.view, want, turnSpeed, senses.dt, mind_));
      }
      return;
    }
  }
}

void Autopilot::Feed(const autopilot::LookFeed& look) {
  Input& in = GetEngine().Get<Input>();
  if (look.yaw) in.AddAxisDelta(fps::kAxisLookX, look.x);
  if (look.pitch) in.AddAxisDelta(fps::kAxisLookY, look.y);
}

// Splits a world direction into the two stick axes relative to the view. For direction (1, 0, 0),
// yaw 0 gives X 1 and Y 0, while yaw 90 gives X 0 and Y 1.
void Autopilot::MoveAlong(const autopilot::ViewSense& view, Vec3 dir) {
  Input& in = GetEngine().Get<Input>();
  dir.y = 0;
  float len = Length(dir);
  if (len < 1e-3f) {
    Stand();
    return;
  }
  // Only longer vectors are scaled, (3, 0, 4) to (0.6, 0, 0.8); a shorter one keeps its length and
  // gives a smaller deflection.
  if (len > 1) dir = dir / len;
  // Moves happen in the frame the look fed now is applied: turn the axes by that view.
  float yawNow = (view.lookPending ? view.yaw + mind_.pendingYaw : view.yaw) * kDegToRad;
  Vec3 forward{std::sin(yawNow), 0, std::cos(yawNow)};
  Vec3 right{std::cos(yawNow), 0, -std::sin(yawNow)};
  in.SetAxis(fps::kAxisMoveX, Clamp(Dot(dir, right), -1, 1));
  in.SetAxis(fps::kAxisMoveY, Clamp(Dot(dir, forward), -1, 1));
}

void Autopilot::Stand() {
  Input& in = GetEngine().Get<Input>();
  in.SetAxis(fps::kAxisMoveX, 0);
  in.SetAxis(fps::kAxisMoveY, 0);
}

// The flat unit direction along the navigation path to `to`, asked again when the
// destination moves or now and then; zero when there.
Vec3 Autopilot::PathDirection(Vec3 from, Vec3 to) {
  if (path_.empty() || Distance(pathGoal_, to) > 1.0f || repathIn_ <= 0) {
    path_.clear();
    // With no path found, the destination itself becomes the only corner, so it heads straight
    // there.
    if (!fps::FindPath(GetEngine(), from, to, path_)) path_ = {to};
    pathGoal_ = to;
    repathIn_ = 1.0f;
  }
  while (path_.size() > 1 && Distance(Vec3{path_[0].x, from.y, path_[0].z}, from) < 0.4f) path_.erase(path_.begin());
  // The loop above drops corners within 0.4 on the flat but keeps the last one. From (0, 1, 0)
  // with corners (0.3, 0, 0) and (5, 0, 0), the first goes and the result is (1, 0, 0).
  Vec3 dir = Flat(path_.front() - from);
  float len = Length(dir);
  return len < 1e-3f ? Vec3{} : dir / len;
}

Entity* Autopilot::GoalWidget() {
  if (!widgetLooked_) {
    // Set before the search, so a path that matches nothing is not searched for again every frame.
    widgetLooked_ = true;
    Entity* widget = nullptr;
    if (!goalWidget.empty())
      for (Scene* s : GetEngine().Scenes().LoadedScenes())
        if (!widget) widget = s->FindPath(goalWidget);
    goalWidget_.Reset(widget);
  }
  return goalWidget_.get();
}

// A finger down on the goal's widget, at the middle of its rect, or lifted; a widget without
// a rect gets the messages "Down" and "Up" (a HoldButton's).
void Autopilot::HoldWidget(bool down) {
  // Repeated calls with the same state do nothing, so each "Down" or pointer press is sent once
  // per hold.
  if (down == holding) return;
  Engine& engine = GetEngine();
  Input& in = engine.Get<Input>();
  holding = down;
  if (!down) {
    // Lifted where it went down, since the widget may have moved or gone by now.
    in.PointerUp(kHoldPointer, holdAt_);
    if (Entity* widget = goalWidget_.get(); widget && !widget->GetComponent<UiRect>())
      engine.Objects().SendMessage(widget, "Up");
    return;
  }
  Entity* widget = GoalWidget();
  if (!widget || !widget->ActiveInHierarchy()) {
    // Taken back because no finger went down; a later decision can then ask for the hold again.
    holding = false;
    LogLine("Autopilot: no active widget at \"" + goalWidget + "\" to hold");
    return;
  }
  if (auto* rect = widget->GetComponent<UiRect>()) {
    holdAt_ = rect->ScreenRect().Center();
    in.PointerDown(kHoldPointer, holdAt_);
  } else {
    engine.Objects().SendMessage(widget, "Down");
  }
}

void Autopilot::PressWidget() {
  // A goal without a widget is just a point to reach, so this is not logged as a failure.
  if (goalWidget.empty()) return;
  Engine& engine = GetEngine();
  Entity* widget = GoalWidget();
  if (!widget || !widget->ActiveInHierarchy()) {
    LogLine("Autopilot: no active widget at \"" + goalWidget + "\" to press");
    return;
  }
  if (auto* rect = widget->GetComponent<UiRect>()) {
    engine.Get<Input>().Tap(rect->ScreenRect().Center());
  } else {
    engine.Objects().SendMessage(widget, "Press");
  }
}

// Tuning values are registered with Field and those that change while it runs with State. Private
// working data such as mind_ and path_ is not registered.
void Autopilot::Reflect(ClassBuilder<Autopilot>& c) {
  c.Field("player", &Autopilot::player);
  c.Field("reactionTime", &Autopilot::reactionTime);
  c.Field("reactionJitter", &Autopilot::reactionJitter);
  c.Field("aimError", &Autopilot::aimError);
  c.Field("aimSettle", &Autopilot::aimSettle);
  c.Field("turnSpeed", &Autopilot::turnSpeed);
  c.Field("minHitChance", &Autopilot::minHitChance);
  c.Field("headChance", &Autopilot::headChance);
  c.Field("burstShots", &Autopilot::burstShots);
  c.Field("burstPause", &Autopilot::burstPause);
  c.Field("closeRange", &Autopilot::closeRange);
  c.Field("aimKick", &Autopilot::aimKick);
  c.Field("kickSettle", &Autopilot::kickSettle);
  c.Field("preferredRange", &Autopilot::preferredRange);
  c.Field("retreatHealth", &Autopilot::retreatHealth);
  c.Field("coverHealth", &Autopilot::coverHealth);
  c.Field("hideSeconds", &Autopilot::hideSeconds);
  c.Field("ambushRange", &Autopilot::ambushRange);
  c.Field("ambushSeconds", &Autopilot::ambushSeconds);
  c.Field("arriveDistance", &Autopilot::arriveDistance);
  c.Field("headTag", &Autopilot::headTag);
  c.Field("bodyTag", &Autopilot::bodyTag);
  c.Field("team", &Autopilot::team);
  c.State("target", &Autopilot::target);
  c.State("hasGoal", &Autopilot::hasGoal);
  c.State("goal", &Autopilot::goal);
  c.State("goalWidget", &Autopilot::goalWidget);
  c.State("goalKind", &Autopilot::goalKind);
  c.State("goalUrgent", &Autopilot::goalUrgent);
  c.State("holding", &Autopilot::holding);
  c.State("kills", &Autopilot::kills);
  c.State("status", &Autopilot::status);
}

}  // namespace outpost
