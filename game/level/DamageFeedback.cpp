/*
 * Turns damage events and the pain flash into the transparency of overlay images. OnStart
 * subscribes Hurt to the damage handler; Hurt looks for the shot behind the damage and sets one
 * entry of markAlpha to 1; OnUpdate fades the entries and copies them to marks and arrows. The
 * index order front, right, back, left must match in all three lists.
 */
#include "game/level/DamageFeedback.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/PainHud.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/ShotTrace.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr int kPlayerSide = 0;            // the player's team number
constexpr double kSameMoment = 0.05;      // s of game time: a shot this recent is the hit's
}  // namespace

void DamageFeedback::OnStart() {
  if (!damageHandler) {
    GetEngine().LogOnce("DamageFeedback.damageHandler", "DamageFeedback.damageHandler: none set; no damage marks");
    return;
  }
  damageHandler->OnDamaged.Subscribe(this, [this](float damage) { Hurt(damage); });
}

int DamageFeedback::SideOf(Vec3 source) const {
  const Entity* player = damageHandler ? damageHandler->GetEntity() : GetEntity();
  Vec3 d = source - player->Position();
  // Bearing as the look control counts yaw: 0 along +Z, clockwise seen from above.
  float bearing = std::atan2(d.x, d.z) * kRadToDeg;
  // remainder wraps the difference into -180..180, so the turn is the short way round: bearing 10
  // at yaw 350 gives -340, which becomes 20, front.
  float relative = std::remainder(bearing - (look ? look->yaw : 0.0f), 360.0f);
  if (relative >= -45 && relative < 45) return 0;
  if (relative >= 45 && relative < 135) return 1;
  if (relative >= -135 && relative < -45) return 3;
  return 2;
}

void DamageFeedback::Hurt(float) {
  const ShotTrace& shots = GetEngine().Get<ShotTrace>();
  const double now = GetEngine().GetTime().time;
  const Vec3 at = damageHandler->GetEntity()->Position();
  // Goes from the highest index down and stops at the first shot that is too old, which relies on
  // the ring holding its newest shot last.
  for (size_t i = shots.Size(); i-- > 0;) {
    const ShotRecord& s = shots.At(i);
    if (now - s.time > kSameMoment) break;
    if (s.team == kPlayerSide || s.shooterId == damageHandler->GetEntity()->Id()) continue;
    Vec3 miss = s.end - at;
    // Ends near the player's body (its feet are `at`; the eyes 1.6 m above).
    if (std::fabs(miss.x) > shotReach || std::fabs(miss.z) > shotReach || miss.y < -1 || miss.y > 3) continue;
    // Only the first match marks a side; without a match the marks stay as they are.
    markAlpha[static_cast<size_t>(SideOf(s.origin))] = 1;
    return;
  }
}

void DamageFeedback::OnUpdate() {
  if (flash) {
    Color c = painHud ? painHud->color : Color{0.8f, 0, 0, 0.6f};
    const float strength = painHud ? painHud->VisibleAlpha() : 0.0f;
    // Without a painHud the strength is 0 and the veil is invisible. A NaN or infinite strength
    // also counts as 0; otherwise 0.5 on an alpha of 0.6 gives 0.3.
    c.a *= std::isfinite(strength) ? Clamp01(strength) : 0.0f;
    flash->color = c;
  }
  const float dt = GetEngine().GetTime().deltaTime;
  // At 1.2 s a frame of 0.03 s takes off 0.025. A markSeconds of 0 or less clears a mark in one
  // update.
  const float fade = markSeconds > 0 ? dt / markSeconds : 1.0f;
  for (size_t i = 0; i < markAlpha.size(); ++i) {
    markAlpha[i] = std::max(0.0f, markAlpha[i] - fade);
    if (i < marks.size() && marks[i]) marks[i]->color.a = markAlpha[i];
    if (i < markShapes.size() && markShapes[i]) markShapes[i]->color.a = markAlpha[i];
  }
}

void DamageFeedback::Reflect(ClassBuilder<DamageFeedback>& c) {
  c.Field("damageHandler", &DamageFeedback::damageHandler);
  c.Field("painHud", &DamageFeedback::painHud);
  c.Field("look", &DamageFeedback::look);
  c.Field("flash", &DamageFeedback::flash);
  c.Field("marks", &DamageFeedback::marks);
  c.Field("markShapes", &DamageFeedback::markShapes);
  c.Field("markSeconds", &DamageFeedback::markSeconds);
  c.Field("shotReach", &DamageFeedback::shotReach);
}

}  // namespace outpost
