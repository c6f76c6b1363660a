/*
 * Implements the play commands as free functions that parse their words, find the single active
 * player, act through its components and print the resulting value. Bad usage or a missing
 * component ends a command with a ConsoleError. The two readings instead answer Missing when there
 * is no single player or no autopilot to describe. RegisterFpsConsoleCommands ties each function
 * to its command name.
 */
#include "platform/fps/FpsConsole.h"

#include <cmath>
#include <ostream>

#include "platform/ai/TeamMember.h"
#include "platform/console/Console.h"
#include "platform/console/ConsoleText.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/Autopilot.h"
#include "platform/fps/CrosshairTracker.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/WeaponHolder.h"

namespace outpost {

namespace {

using console::Quote;
using console::TakeWord;
using console::Trim;

// Commands act on exactly one player, so both none and several are errors rather than a silent
// pick of the first.
FpsPlayer& ThePlayer(Console& c) {
  auto players = c.GetEngine().Objects().FindComponents<FpsPlayer>();
  if (players.empty()) throw ConsoleError("no player (FpsPlayer) is active in the loaded scenes");
  if (players.size() > 1) throw ConsoleError(std::to_string(players.size()) + " players are active; expected one");
  return *players[0];
}

// TakeWord consumes the front of this function's own copy of the view, so the caller's args stay
// intact. Blank input gives an empty list, which callers catch by checking the size.
std::vector<std::string> Words(std::string_view args) {
  std::vector<std::string> out;
  std::string w;
  while (TakeWord(args, w)) out.push_back(w);
  return out;
}

// Infinities and NaN are refused along with text that does not parse; `what` names the command in
// the message.
float Number(std::string_view what, const std::string& text) {
  auto v = console::ParseNumber(text);
  if (!v || !std::isfinite(*v)) throw ConsoleError(std::string(what) + ": expected a number, got \"" + text + "\"");
  return static_cast<float>(*v);
}

// Only the exact lower-case words pass after trimming; an empty argument, "ON" or "on now" ends in
// the usage error.
bool OnOff(std::string_view what, std::string_view args) {
  std::string a(Trim(args));
  if (a == "on") return true;
  if (a == "off") return false;
  throw ConsoleError("usage: " + std::string(what) + " on|off");
}

// Turns a missing component into a readable error, so callers can use the reference without a null
// check.
PlayerDamageHandler& Health(FpsPlayer& p) {
  auto* h = p.GetComponent<PlayerDamageHandler>();
  if (!h) throw ConsoleError("the player \"" + p.GetEntity()->Path() + "\" has no PlayerDamageHandler");
  return *h;
}

WeaponHolder& Holder(FpsPlayer& p) {
  auto* h = p.GetComponent<WeaponHolder>();
  if (!h) throw ConsoleError("the player \"" + p.GetEntity()->Path() + "\" has no WeaponHolder");
  return *h;
}

// Optional parts are left out rather than filled with defaults: no "health" without a damage
// handler, no weapon keys without a holder, and no "ammo" when the holder has no ammo record for
// the current weapon. Readers must test for the keys.
Json PlayerRecord(FpsPlayer& p) {
  Json out = Json::object();
  if (auto* h = p.GetComponent<PlayerDamageHandler>()) out["health"] = h->CurrentHealth;
  Vec3 pos = p.GetEntity()->Position();
  out["position"] = Json::array({pos.x, pos.y, pos.z});
  out["yaw"] = p.yaw;
  out["pitch"] = p.pitch;
  if (auto* w = p.GetComponent<WeaponHolder>()) {
    out["weapon"] = w->CurrentWeaponName();
    if (WeaponAmmo* a = w->AmmoOf(w->CurrentWeaponName()))
      out["ammo"] = Json::array({a->inMagazine, a->reserve});
    out["reloading"] = w->IsReloading();
  }
  return out;
}

void Report(Console& c, const std::string& what, const Json& value) {
  c.Out() << what << " = " << console::FormatJson(value) << "\n";
}

void PlayerHealth(Console& c, std::string_view args) {
  auto w = Words(args);
  if (w.size() != 1) throw ConsoleError("usage: player health V");
  float v = Number("player health", w[0]);
  // The argument is already parsed here, so a typing mistake is reported before any player is
  // looked up. The reply reads CurrentHealth back, showing what SetHealth made of the value
  // instead of echoing the input.
  auto& h = Health(ThePlayer(c));
  h.SetHealth(v);
  Report(c, "player health", h.CurrentHealth);
}

void PlayerDamage(Console& c, std::string_view args) {
  auto w = Words(args);
  if (w.size() != 1) throw ConsoleError("usage: player damage N");
  float v = Number("player damage", w[0]);
  // Keeps the command from being used to heal; zero is accepted.
  if (v < 0) throw ConsoleError("player damage: the amount must not be negative, got " + w[0]);
  FpsPlayer& p = ThePlayer(c);
  // The same way soldiers hurt the player: the "Damage" message to the player object.
  c.GetEngine().Objects().SendMessage(p.GetEntity(), "Damage", OpArg(v));
  Report(c, "player health", Health(p).CurrentHealth);
}

void PlayerGod(Console& c, std::string_view args) {
  bool on = OnOff("player god", args);
  Health(ThePlayer(c)).god = on;
  Report(c, "player god", on);
}

void PlayerTeleport(Console& c, std::string_view args) {
  auto w = Words(args);
  if (w.size() != 3) throw ConsoleError("usage: player teleport X Y Z");
  // Braced initialisation evaluates left to right, so with several bad coordinates the first one
  // is named in the error.
  Vec3 to{Number("player teleport", w[0]), Number("player teleport", w[1]), Number("player teleport", w[2])};
  FpsPlayer& p = ThePlayer(c);
  p.Teleport(to);
  Vec3 at = p.GetEntity()->Position();
  Report(c, "player position", Json::array({at.x, at.y, at.z}));
}

void PlayerLook(Console& c, std::string_view args) {
  auto w = Words(args);
  if (w.size() != 2) throw ConsoleError("usage: player look YAW PITCH");
  FpsPlayer& p = ThePlayer(c);
  // SetLook wraps yaw and clamps pitch, and the reply shows the result: with the default limits,
  // "player look -90 100" reports 270 and 80.
  p.SetLook(Number("player look", w[0]), Number("player look", w[1]));
  Report(c, "player look", Json::array({p.yaw, p.pitch}));
}

// Picks a point on the target and turns the view to it once; it does not follow a target that
// moves afterwards. The point is an active tagged head if there is one, else the TeamMember's aim
// point, else the object's own position.
void Aim(Console& c, std::string_view args) {
  std::string path(Trim(args));
  if (path.empty()) throw ConsoleError("usage: aim PATH");
  Entity& target = c.ResolvePath(path);
  FpsPlayer& p = ThePlayer(c);
  auto* tracker = p.GetComponent<CrosshairTracker>();
  // Uses the crosshair's own head tag so both agree on what a head is. "Head" stands in only when
  // there is no tracker; a tracker with an empty tag turns the head search off.
  std::string headTag = tracker ? tracker->headTag : std::string("Head");
  Vec3 point;
  if (Entity* head = headTag.empty() ? nullptr : target.FindActiveTagged(headTag))
    point = head->Position();
  else if (auto* m = target.GetComponent<TeamMember>())
    point = m->AimPoint();
  else
    point = target.Position();
  auto* cam = p.GetEntity()->GetComponentInChildren<FpsCamera>(true);
  // Angles are measured from the camera, because the player's own position lies below the eye and
  // would tilt the pitch. That position is used only when no FpsCamera is found.
  Vec3 eye = cam ? cam->GetEntity()->Position() : p.GetEntity()->Position();
  Vec3 d = point - eye;
  // Horizontal distance, the base of the pitch triangle. For d = (3, 5, 4) it is 5, giving a pitch
  // of atan2(5, 5) = 45 degrees and a yaw of atan2(3, 4), about 36.9 degrees.
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  // With eye and point together there is no direction to turn to, so the view is left as it was.
  if (Length(d) < 1e-4f) throw ConsoleError("aim: \"" + target.Path() + "\" is at the player's eye");
  // SetLook still applies the pitch limits, so a target almost straight above or below may not be
  // centred; the reply shows the angles reached.
  p.SetLook(std::atan2(d.x, d.z) * kRadToDeg, std::atan2(d.y, flat) * kRadToDeg);
  Report(c, "player look", Json::array({p.yaw, p.pitch}));
}

void Fire(Console& c, std::string_view args) {
  if (!Trim(args).empty()) throw ConsoleError("fire takes no argument");
  WeaponHolder& w = Holder(ThePlayer(c));
  // The shot counter is compared before and after the call, which tells a real shot from a request
  // the holder turned down.
  int before = w.ShotsFired();
  w.Fire();
  bool shot = w.ShotsFired() > before;
  // Reloading is tested before drawing, so it is the reason given if both hold. The last text
  // covers the remaining causes without telling them apart.
  std::string why = shot ? "" : w.IsReloading() ? " (reloading)" : w.IsEquipping() ? " (drawing)" : " (not ready or empty)";
  c.Out() << "fire " << w.CurrentWeaponName() << " = " << (shot ? "shot" : "no shot") << why << "\n";
}

void Weapon(Console& c, std::string_view args) {
  // The whole remainder is the name, so a weapon name containing spaces works with or without
  // quotes.
  std::string name = console::Unquote(Trim(args));
  if (name.empty()) throw ConsoleError("usage: weapon NAME");
  WeaponHolder& w = Holder(ThePlayer(c));
  // Checked before SetWeapon so that an unknown name leaves the current weapon alone and the error
  // can list the valid ones.
  if (!w.Find(name)) {
    std::string names;
    for (auto& d : w.weapons) console::AppendItem(names, d.name);
    throw ConsoleError("the player has no weapon named " + Quote(name) + " (it has " + names + ")");
  }
  w.SetWeapon(name);
  Report(c, "weapon", w.CurrentWeaponName());
}

// With `create` a missing Autopilot is added to the player; without it, absence is an error.
Autopilot& AutopilotOf(FpsPlayer& p, bool create) {
  auto* a = p.GetComponent<Autopilot>();
  if (!a && create) a = p.GetEntity()->AddComponent<Autopilot>();
  if (!a) throw ConsoleError("the autopilot is not on");
  return *a;
}

// Handles two forms: a goal verb with a position, which also switches the autopilot on, and plain
// on or off. The verbs are tried first, and everything else falls through to OnOff and its usage
// error.
void AutopilotCmd(Console& c, std::string_view args) {
  std::vector<std::string> w = Words(args);
  if (!w.empty() && (w[0] == "goto" || w[0] == "hold" || w[0] == "stay")) {
    const std::string form = "autopilot " + w[0];
    // The counts include the verb: "goto 1 2 3" is 4 words and an optional widget makes 5. Hold
    // must name a widget, while stay takes none.
    const bool ok = w[0] == "goto" ? w.size() == 4 || w.size() == 5 : w[0] == "hold" ? w.size() == 5 : w.size() == 4;
    if (!ok)
      throw ConsoleError(w[0] == "goto"   ? "usage: autopilot goto X Y Z [WIDGET]"
                         : w[0] == "hold" ? "usage: autopilot hold X Y Z WIDGET"
                                          : "usage: autopilot stay X Y Z");
    const autopilot::GoalKind kind = w[0] == "goto"   ? autopilot::GoalKind::Press
                                     : w[0] == "hold" ? autopilot::GoalKind::Hold
                                                      : autopilot::GoalKind::Stay;
    FpsPlayer& p = ThePlayer(c);
    Autopilot& a = AutopilotOf(p, true);
    a.SetEnabled(true);
    a.GoTo({Number(form, w[1]), Number(form, w[2]), Number(form, w[3])},
           w.size() == 5 ? w[4] : std::string(), kind);
    Report(c, "autopilot goal", Json::array({a.goal.x, a.goal.y, a.goal.z}));
    return;
  }
  bool on = OnOff("autopilot", args);
  FpsPlayer& p = ThePlayer(c);
  // Switching off an autopilot that was never added succeeds without creating one, and keeps
  // AutopilotOf from throwing below.
  if (!on && !p.GetComponent<Autopilot>()) {
    Report(c, "autopilot", false);
    return;
  }
  Autopilot& a = AutopilotOf(p, on);
  a.SetEnabled(on);
  Report(c, "autopilot", on);
}

ConsoleReading GetPlayer(Console& c, std::string_view args) {
  if (!Trim(args).empty()) throw ConsoleError("get player takes nothing more");
  auto players = c.GetEngine().Objects().FindComponents<FpsPlayer>();
  // Zero or several players is an answer here, not an error, unlike in ThePlayer, so this can be
  // polled while no player is active.
  if (players.size() != 1) return ConsoleReading::Missing("player");
  return ConsoleReading::Of("player", PlayerRecord(*players[0]));
}

ConsoleReading GetAutopilot(Console& c, std::string_view args) {
  if (!Trim(args).empty()) throw ConsoleError("get autopilot takes nothing more");
  auto players = c.GetEngine().Objects().FindComponents<FpsPlayer>();
  // The component is looked up but never added, so reading the autopilot does not change the
  // player.
  auto* a = players.size() == 1 ? players[0]->GetComponent<Autopilot>() : nullptr;
  if (!a) return ConsoleReading::Missing("autopilot");
  Json out = Json::object();
  out["on"] = a->Enabled();
  out["status"] = a->status;
  out["kills"] = a->kills;
  out["holding"] = a->holding;
  Entity* t = a->target.get();
  // The key is present even without a target, as JSON null, so readers can tell "no target" from a
  // missing field.
  out["target"] = t ? Json(t->Path()) : Json(nullptr);
  return ConsoleReading::Of("autopilot", out);
}

}  // namespace

// The names hold several words, such as "player health"; each handler's args are what follows its
// name, which is why the word counts above leave the name out.
void RegisterFpsConsoleCommands() {
  Console::Register("player health", PlayerHealth);
  Console::Register("player damage", PlayerDamage);
  Console::Register("player god", PlayerGod);
  Console::Register("player teleport", PlayerTeleport);
  Console::Register("player look", PlayerLook);
  Console::Register("aim", Aim);
  Console::Register("fire", Fire);
  Console::Register("weapon", Weapon);
  Console::Register("autopilot", AutopilotCmd);
  Console::RegisterGet("player", GetPlayer);
  Console::RegisterGet("autopilot", GetAutopilot);
}

}  // namespace outpost
