// The autopilot's decision from hand-made senses, without a scene: one frame of a player at
// the origin looking along +Z, and what it does about the enemies it sees (or does not).
#include <gtest/gtest.h>

#include <functional>

#include "platform/fps/AutopilotDecision.h"

namespace outpost::test {

namespace {

using autopilot::Button;
using autopilot::Decision;
using autopilot::Mind;
using autopilot::Senses;
using Kind = autopilot::Move::Kind;

// Feeds hand-built Senses and a Mind to autopilot::Decide and checks the Decision that comes back.
// The helpers build on each other: BaseSenses gives a frame with a pistol in hand, See adds a
// soldier, Track makes the first soldier an established target, and Hurt fakes a hit. Two tables
// of cases cover fighting and goals. The tests after them cover the exchange in which Decide asks
// for a look for cover and the caller answers through the senses and calls again from a saved
// Mind.
WeaponDefinition Weapon(WeaponKind kind, float spread, bool automatic) {
  WeaponDefinition w;
  w.kind = kind;
  w.spread = spread;
  w.automatic = automatic;
  w.magazine = kind == WeaponKind::Gun ? 12 : 0;
  w.meleeReach = kind == WeaponKind::Melee ? 1.5f : 0.0f;
  return w;
}
const WeaponDefinition kPistol = Weapon(WeaponKind::Gun, 1.0f, false);
const WeaponDefinition kSniper = Weapon(WeaponKind::Gun, 0.1f, false);
const WeaponDefinition kKnife = Weapon(WeaponKind::Melee, 0, false);

// Clears the whole weapon state first, since BaseSenses already put a pistol in hand and a case
// may swap it for another weapon. The magazine starts full, and the reserve is 24 rounds only
// where the handling counts a magazine.
void Hold(Senses& s, const WeaponDefinition& w) {
  s.weapon = {};
  s.weapon.held = true;
  s.weapon.handling = autopilot::HandlingOf(&w, 12);
  s.weapon.fireInterval = w.fireInterval;
  s.weapon.magazine = w.magazine;
  s.weapon.counted = s.weapon.handling.magazine;
  s.weapon.inMagazine = w.magazine;
  s.weapon.reserve = s.weapon.counted ? 24 : 0;
}

// A soldier standing at `at`, wholly in sight.
void See(Senses& s, uint64_t id, Vec3 at) {
  // The distance runs from the eye to the body, so s.eye must be set before this is called. With
  // the eye at 1.6 m and a soldier 11 m ahead, the body point is 0.3 m lower and the distance
  // comes to about 11.004. Sightings keep the order of the calls, so the first one becomes index
  // 0.
  autopilot::Sighting e;
  e.id = id;
  e.position = at;
  e.body = at + Vec3{0, 1.3f, 0};
  e.head = at + Vec3{0, 1.75f, 0};
  e.headVisible = e.bodyVisible = true;
  e.distance = Distance(s.eye, e.body);
  s.seen.push_back(e);
}

// The first soldier in sight has been tracked for a second, past the reaction time, with
// the crosshair `yawOff` degrees beside its body.
void Track(Senses& s, Mind& m, float yawOff = 0) {
  // Needs a See call before it, as front() on an empty list is undefined. The view is worked out
  // from s.eye, so a later change of the eye would leave the crosshair off the body.
  const autopilot::Sighting& e = s.seen.front();
  s.target = e.id;
  m.seenFor = 1;
  m.reaction = 0.3f;
  Vec2 at = autopilot::AnglesTo(s.eye, e.body);
  s.view.yaw = at.x + yawOff;
  s.view.pitch = at.y;
}

// A hit taken this frame, down to `health`.
void Hurt(Senses& s, Mind& m, float health) {
  // The hit is only the gap between remembered and present health: Hurt(s, m, 20) leaves 25 in the
  // mind and 20 in the senses.
  m.lastHealth = health + 5;
  s.health = health;
}

// The clock and the frame number agree: 10 s at 60 frames a second is frame 600. Starting well
// above zero also lets a case set a moment two seconds back without going negative.
Senses BaseSenses() {
  Senses s;
  s.now = 10;
  s.dt = 1.0f / 60;
  s.frame = s.playerFrame = 600;
  s.eye = {0, 1.6f, 0};
  s.view.yawPerUnit = s.view.pitchPerUnit = 0.2f;
  Hold(s, kPistol);
  return s;
}

// The defaults mean "nothing pressed, nothing released", so a case lists only what differs. The
// values are positional: the case that expects a sprint must also spell out fire, reload and
// inCover before it.
struct Expect {
  const char* status;
  Kind move;
  Button fire = Button::Leave;
  bool reload = false;
  bool inCover = false;
  Button sprint = Button::Leave;
};

// `set` changes the base senses and the mind before the decision; `check` looks at what Expect
// can't hold, and an empty one is skipped.
struct Case {
  const char* name;
  std::function<void(Senses&, Mind&)> set;
  Expect expect;
  std::function<void(const Senses&, const Decision&)> check = nullptr;
};

}  // namespace

TEST(AutopilotDecision, WhatItDoesAboutWhatItSees) {
  const Vec3 kCoverSpot{3, 0, -2};
  const Case cases[] = {
      {"nobody in sight: walks the path to the nearest enemy, looking along it",
       [](Senses& s, Mind&) {
         // Two enemies exist but none is added with See, so the decision has a place to walk to
         // and no target.
         s.enemies = 2;
         s.nearestEnemy = {20, 0, 5};
       },
       {"hunting", Kind::Path},
       [](const Senses& s, const Decision& d) {
         EXPECT_EQ(d.move.destination, s.nearestEnemy);
         EXPECT_TRUE(d.move.lookAlong);
         EXPECT_EQ(d.target, -1);
       }},
      {"nobody left: stands", [](Senses&, Mind&) {}, {"idle", Kind::Stand}},
      {"empty magazine with an enemy in sight: reloads in cover",
       [&](Senses& s, Mind& m) {
         See(s, 7, {0, 0, 11});
         Track(s, m);
         // Only the magazine is emptied. The 24 rounds in reserve from Hold remain, which is what
         // makes a reload possible here.
         s.weapon.inMagazine = 0;
         // The first flag says that a look for cover has been made, the second that it found a
         // spot. With both set, Decide can answer at once and need not ask for a look.
         s.cover = {true, true, kCoverSpot};
       },
       {"reloading in cover", Kind::Toward, Button::Leave, true, true},
       [&](const Senses&, const Decision& d) { EXPECT_EQ(d.move.direction, Normalized(kCoverSpot)); }},
      {"low health, hit, two enemies in sight: takes cover",
       [&](Senses& s, Mind& m) {
         See(s, 7, {0, 0, 11});
         See(s, 8, {4, 0, 14});
         Track(s, m);
         Hurt(s, m, 20);
         s.cover = {true, true, kCoverSpot};
       },
       {"taking cover", Kind::Toward, Button::Press, false, true}},
      {"low health, hit, no cover to be had: fights on",
       [](Senses& s, Mind& m) {
         See(s, 7, {0, 0, 11});
         See(s, 8, {4, 0, 14});
         Track(s, m);
         Hurt(s, m, 20);
         s.cover = {true, false, {}};
       },
       {"firing", Kind::Stand, Button::Press}},
      {"low health, hit, one enemy alone: fights it out",
       [](Senses& s, Mind& m) {
         See(s, 7, {0, 0, 11});
         Track(s, m);
         Hurt(s, m, 20);
       },
       {"firing", Kind::Stand, Button::Press}},
      {"hit for seconds by one enemy it has no shot at: takes cover",
       [&](Senses& s, Mind& m) {
         See(s, 7, {0, 0, 11});
         Track(s, m, 40);
         // The last line of fire was two seconds ago and the crosshair is 40 degrees off. The
         // health of 60 is well above the 20 of the low health cases, so this case rests on being
         // hit without a shot to give back.
         m.lineAt = s.now - 2;
         Hurt(s, m, 60);
         s.cover = {true, true, kCoverSpot};
       },
       {"taking cover", Kind::Toward, Button::Leave, false, true}},
      {"the same with only its head in sight and no cover: moves in to where the body shows",
       [](Senses& s, Mind& m) {
         See(s, 7, {0, 0, 11});
         s.seen.front().bodyVisible = false;
         Track(s, m, 40);
         m.lineAt = s.now - 2;
         Hurt(s, m, 60);
         s.cover = {true, false, {}};
       },
       {"getting a line", Kind::Path},
       [](const Senses& s, const Decision& d) { EXPECT_EQ(d.move.destination, s.seen.front().position); }},
      {"no round left at all, an enemy in sight, no cover: breaks off away from it",
       [](Senses& s, Mind& m) {
         See(s, 7, {0, 0, 11});
         Track(s, m);
         // The reserve has to go too: with rounds left there, an empty magazine would be a case
         // for reloading.
         s.weapon.inMagazine = s.weapon.reserve = 0;
         s.cover = {true, false, {}};
       },
       {"breaking off", Kind::Toward},
       [](const Senses&, const Decision& d) { EXPECT_LT(d.move.direction.z, 0); }},
      {"no round left at all, nobody in sight: does not go hunting",
       [](Senses& s, Mind&) {
         s.enemies = 2;
         s.nearestEnemy = {20, 0, 5};
         s.weapon.inMagazine = s.weapon.reserve = 0;
       },
       {"out of rounds", Kind::Stand}},
      {"knife, an enemy close by: charges straight at it, walking",
       [](Senses& s, Mind& m) {
         Hold(s, kKnife);
         // The body is about 3.01 m from the eye, twice the knife's reach of 1.5 m.
         See(s, 7, {0, 0, 3});
         Track(s, m);
       },
       {"charging", Kind::Charge},
       [](const Senses&, const Decision& d) {
         EXPECT_FALSE(d.move.checkLine);
         EXPECT_FALSE(d.move.swerve);
         EXPECT_FALSE(d.wantFire) << "out of reach";
       }},
      {"knife, an enemy within reach: strikes its body",
       [](Senses& s, Mind& m) {
         Hold(s, kKnife);
         // The square root of 1.2² + 0.3² is about 1.24 m from eye to body, inside the reach of
         // 1.5 m.
         See(s, 7, {0, 0, 1.2f});
         Track(s, m);
       },
       {"striking", Kind::Charge, Button::Press},
       [](const Senses&, const Decision& d) { EXPECT_FALSE(d.atHead); }},
      {"knife, an enemy far off: runs and zig-zags, around obstacles when the line is blocked",
       [](Senses& s, Mind& m) {
         Hold(s, kKnife);
         See(s, 7, {0, 0, 20});
         Track(s, m);
       },
       {"charging", Kind::Charge, Button::Leave, false, false, Button::Press},
       [](const Senses&, const Decision& d) {
         EXPECT_TRUE(d.move.checkLine);
         EXPECT_TRUE(d.move.swerve);
         EXPECT_EQ(d.move.destination, (Vec3{0, 0, 20}));
       }},
      {"accurate weapon at its range, crosshair on: holds its ground and fires at the head",
       [](Senses& s, Mind& m) {
         Hold(s, kSniper);
         See(s, 7, {0, 0, 11});
         Track(s, m);
       },
       {"firing", Kind::Stand, Button::Press},
       [](const Senses&, const Decision& d) {
         EXPECT_TRUE(d.atHead);
         EXPECT_GT(d.hitChance, 0.9f);
       }},
      {"accurate weapon, crosshair far off: turns and holds its fire",
       [](Senses& s, Mind& m) {
         Hold(s, kSniper);
         See(s, 7, {0, 0, 11});
         // The expected status is still "firing" although the trigger is left alone: it names what
         // the autopilot is engaged in, and the fire button is checked separately.
         Track(s, m, 40);
       },
       {"firing", Kind::Stand},
       [](const Senses&, const Decision& d) {
         EXPECT_TRUE(d.look.yaw);
         EXPECT_EQ(d.hitChance, 0.0f);
       }},
      {"accurate weapon, a target just seen: holds its fire while the aim settles",
       [](Senses& s, Mind& m) {
         Hold(s, kSniper);
         See(s, 7, {0, 0, 11});
         Track(s, m);
         // Must come after Track, which sets the target to 7. With another id there, soldier 7
         // counts as newly seen even though the crosshair is already on it.
         s.target = 0;
       },
       {"firing", Kind::Stand}},
      {"crosshair's automatic fire: aims and leaves the trigger to it",
       [](Senses& s, Mind& m) {
         See(s, 7, {0, 0, 11});
         Track(s, m, 2);
         // wantFire and the fire button part ways here: the decision still says that it would
         // shoot, while the button stays at Leave.
         s.autoFire = true;
       },
       {"firing", Kind::Stand},
       [](const Senses&, const Decision& d) {
         EXPECT_TRUE(d.wantFire);
         EXPECT_TRUE(d.look.yaw);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Senses and mind are built anew for each case, so no memory of a target, a hit or a cover
    // spot passes from one to the next.
    Senses s = BaseSenses();
    Mind mind;
    c.set(s, mind);
    int drawn = 0;
    autopilot::Draw draw = [&drawn] {
      ++drawn;
      return 0.5f;
    };
    Decision d = autopilot::Decide(s, autopilot::Tuning{}, mind, draw);
    // One call is enough in this table, because the cases that want cover already carry the result
    // of a look.
    EXPECT_FALSE(d.lookForCover);
    EXPECT_STREQ(d.status, c.expect.status);
    EXPECT_EQ(d.move.kind, c.expect.move);
    EXPECT_EQ(d.fire, c.expect.fire);
    EXPECT_EQ(d.pressReload, c.expect.reload);
    EXPECT_EQ(d.inCover, c.expect.inCover);
    EXPECT_EQ(d.sprint, c.expect.sprint);
    // The target is an index into `seen`, not a soldier's id: 0 is the first sighting, and -1
    // means none.
    if (!s.seen.empty()) {
      EXPECT_EQ(d.target, 0);
    }
    if (c.check) c.check(s, d);
  }
}

// Looking for cover is left to the caller: the decision asks for a look when it wants cover
// and knows no fresh spot, and then decides the same from the same memory and draws.
TEST(AutopilotDecision, AsksForALookForCoverAndDecidesAgainTheSame) {
  Senses s = BaseSenses();
  Mind mind;
  See(s, 7, {0, 0, 11});
  s.weapon.inMagazine = 0;
  // One value more than the two draws expected. A fourth draw would make at() throw instead of
  // reading past the end.
  std::vector<float> values = {0.25f, 0.75f, 0.1f};
  size_t next = 0;
  autopilot::Draw draw = [&] { return values.at(next++); };
  // Decide writes to the mind it is given, so the copy has to be taken before the first call.
  const Mind before = mind;
  Decision ask = autopilot::Decide(s, autopilot::Tuning{}, mind, draw);
  ASSERT_TRUE(ask.lookForCover);
  EXPECT_STREQ(ask.status, "");

  s.cover = {true, true, {2, 0, 0}};
  // Both the memory and the draw position go back to the start. Otherwise the second call would
  // take the soldier as already met, or draw other numbers than the first.
  mind = before;
  next = 0;
  Decision d = autopilot::Decide(s, autopilot::Tuning{}, mind, draw);
  EXPECT_FALSE(d.lookForCover);
  EXPECT_STREQ(d.status, "reloading in cover");
  EXPECT_TRUE(d.pressReload);
  EXPECT_EQ(next, 2u) << "a new target's reaction and aim error";
  // The first draw, 0.25, is scaled by 0.15 and added to 0.3, which gives a reaction time of
  // 0.3375 s.
  EXPECT_FLOAT_EQ(mind.reaction, 0.3f + 0.25f * 0.15f);

  // The spot is known for 0.4 s: the next frame needs no look.
  s.now += s.dt;
  // With the senses' cover emptied, the spot can only come from the mind. Naming 7 as the target
  // keeps the soldier from counting as new again.
  s.cover = {};
  s.target = 7;
  d = autopilot::Decide(s, autopilot::Tuning{}, mind, draw);
  EXPECT_FALSE(d.lookForCover);
  EXPECT_TRUE(d.inCover);
}

// What it does with the point it was sent to: walk there, then tap the widget, hold a finger
// on it until it goes away (fighting with the other hand), or stand until called off.
TEST(AutopilotDecision, WhatItDoesAtAGoal) {
  using autopilot::GoalKind;
  const Vec3 kGoal{0, 0, 8};
  struct GoalCase {
    const char* name;
    GoalKind kind;
    bool there;         // the feet stand within arriveDistance of the goal
    bool shown;         // the goal's widget is shown
    bool holding;       // the finger is on it already
    bool enemy;         // a soldier is in sight (tracked)
    const char* status;
    Kind move;
    bool press;
    Button hold;
    bool done;
    bool urgent = false;
  };
  const GoalCase cases[] = {
      {"tap goal, far: walks the path", GoalKind::Press, false, true, false, false, "walking", Kind::Path, false,
       Button::Leave, false},
      {"tap goal, there: taps and is done", GoalKind::Press, true, true, false, false, "arrived", Kind::Stand, true,
       Button::Leave, true},
      {"hold goal, far: walks, the finger stays off", GoalKind::Hold, false, true, false, false, "walking", Kind::Path,
       false, Button::Leave, false},
      {"hold goal, there, widget not shown yet: waits for it", GoalKind::Hold, true, false, false, false, "arrived",
       Kind::Stand, false, Button::Leave, false},
      {"hold goal, there, widget shown: puts the finger on", GoalKind::Hold, true, true, false, false, "holding",
       Kind::Stand, false, Button::Press, false},
      {"holding while the widget shows: keeps holding", GoalKind::Hold, true, true, true, false, "holding", Kind::Stand,
       false, Button::Leave, false},
      {"holding, the widget went: lifts the finger and is done", GoalKind::Hold, true, false, true, false, "arrived",
       Kind::Stand, false, Button::Release, true},
      {"holding, a soldier in sight: fights and keeps holding", GoalKind::Hold, true, true, true, true, "firing",
       Kind::Stand, false, Button::Leave, false},
      {"stay goal, there: stands and waits", GoalKind::Stay, true, false, false, false, "waiting", Kind::Stand, false,
       Button::Leave, false},
      {"stay goal, far, a soldier in sight: the soldier first", GoalKind::Stay, false, false, false, true, "firing",
       Kind::Stand, false, Button::Leave, false},
      {"urgent goal, far, a soldier in sight: breaks off along the path", GoalKind::Press, false, false, false, true,
       "breaking off", Kind::Path, false, Button::Leave, false, true},
  };
  for (const GoalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Senses s = BaseSenses();
    Mind mind;
    s.hasGoal = true;
    s.goal = kGoal;
    s.goalKind = c.kind;
    s.goalUrgent = c.urgent;
    // The near position is about 0.58 m from the goal, half a metre short and 0.3 m to the side;
    // the far one is the origin, 8 m away.
    s.feet = c.there ? Vec3{0.3f, 0, 7.5f} : Vec3{};
    // The eye follows the feet before See and Track run, since both measure from it.
    s.eye = s.feet + Vec3{0, 1.6f, 0};
    s.goalWidgetShown = c.shown;
    s.holding = c.holding;
    if (c.enemy) {
      // Placed relative to the feet, the soldier is 11 m ahead in near and far cases alike.
      See(s, 7, s.feet + Vec3{0, 0, 11});
      Track(s, mind);
    }
    autopilot::Draw draw = [] { return 0.5f; };
    Decision d = autopilot::Decide(s, autopilot::Tuning{}, mind, draw);
    EXPECT_STREQ(d.status, c.status);
    EXPECT_EQ(d.move.kind, c.move);
    EXPECT_EQ(d.pressWidget, c.press);
    EXPECT_EQ(d.hold, c.hold);
    EXPECT_EQ(d.goalDone, c.done);
    if (c.move == Kind::Path) {
      EXPECT_EQ(d.move.destination, kGoal);
      EXPECT_EQ(d.move.lookAlong, !c.enemy) << "the eyes stay on a soldier in sight";
    }
    if (c.urgent) {
      EXPECT_TRUE(d.aiming);
    }
  }
}

// A finger left on a widget comes off when the goal is taken back.
TEST(AutopilotDecision, AFingerComesOffWhenTheGoalIsTakenBack) {
  Senses s = BaseSenses();
  Mind mind;
  // BaseSenses sets no goal, so the finger is the only thing left over from one.
  s.holding = true;
  autopilot::Draw draw = [] { return 0.5f; };
  Decision d = autopilot::Decide(s, autopilot::Tuning{}, mind, draw);
  EXPECT_EQ(d.hold, Button::Release);
  EXPECT_FALSE(d.goalDone) << "no goal to be done with";
}

// A look that found no spot is not repeated every frame: it fights on without cover and
// looks again only after a pause.
TEST(AutopilotDecision, AFailedLookForCoverWaitsBeforeTheNext) {
  Senses s = BaseSenses();
  Mind mind;
  See(s, 7, {0, 0, 11});
  s.weapon.inMagazine = 0;
  autopilot::Draw draw = [] { return 0.5f; };
  int looks = 0, frames = 0;
  // One second in steps of 1/60 s, so about 60 decisions. The clock has to move in the senses,
  // because the pause between looks is measured by it.
  for (double end = s.now + 1.0; s.now < end; s.now += s.dt, ++frames) {
    const Mind before = mind;
    Decision d = autopilot::Decide(s, autopilot::Tuning{}, mind, draw);
    if (d.lookForCover) {
      ++looks;
      s.cover = {true, false, {}};  // nowhere to hide
      // The repeat decision starts from the mind as it was before asking, as in the test of the
      // repeated decision above.
      mind = before;
      d = autopilot::Decide(s, autopilot::Tuning{}, mind, draw);
    }
    EXPECT_FALSE(d.lookForCover);
    EXPECT_FALSE(d.inCover);
    // The failed answer is handed over for one decision only. On later frames the mind alone must
    // remember it and hold back the next look.
    s.cover = {};
    s.target = 7;
  }
  // Between 5 and 11 looks in a second means a pause of roughly 0.1 to 0.2 s between them.
  EXPECT_GE(looks, 5) << "it keeps looking while the fight goes on";
  EXPECT_LE(looks, 11) << "but not every frame (" << frames << " frames)";
}

}  // namespace outpost::test
