#pragma once
// What the player sees when hurt: the pain flash of the player framework as a red veil over
// the view, and a mark on the side of the crosshair the hit came from (front, right, back,
// left), fading in game time. The side comes from the shot that hit the player in that
// frame (the engine's shot ring); a blast, which has no shot, marks no side. Each mark may
// carry an arrow pointing out to its side (`markShapes`), fading with it, so the side reads
// by shape as well as by the mark's colour.
#include <array>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class FpsPlayer;
class Image;
class PainHud;
class Text;
class PlayerDamageHandler;

class DamageFeedback : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  Ref<PlayerDamageHandler> damageHandler;  // the player's health
  Ref<PainHud> painHud;                    // the framework's flash (strength and colour)
  Ref<FpsPlayer> look;                     // the player's look control (its yaw)
  Ref<Image> flash;                        // full-screen veil, tinted by the flash
  std::vector<Ref<Image>> marks;           // front, right, back, left of the crosshair
  std::vector<Ref<Text>> markShapes;       // arrows in the same order; their alpha follows the marks
  float markSeconds = 1.2f;                // game time a mark takes to fade
  float shotReach = 2.5f;                  // metres from the player a shot's end may be to count as the hit

  std::array<float, 4> markAlpha{};        // strength of each mark now, 0..1 (state)

  // The mark for damage from `source` (world metres) as the player now faces: 0 front, 1
  // right, 2 back, 3 left.
  int SideOf(Vec3 source) const;
  void Hurt(float damage);

  static void Reflect(ClassBuilder<DamageFeedback>& c);
};

}  // namespace outpost
