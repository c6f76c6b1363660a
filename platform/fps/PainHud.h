#pragma once
// The red flash on the screen when the player is hurt. The flash fades on its own; whether
// it is drawn at all is switched by the game (off on the result screens).
#include "platform/core/Registry.h"

namespace outpost {

class PainHud : public Component {
 public:
  void OnUpdate() override;

  bool drawEnabled = true;       // the flash is drawn
  float fadeSeconds = 0.6f;      // a full flash fades out in this long, game time
  float damageForFullFlash = 25; // damage units that give a flash of full strength
  Color color{0.8f, 0, 0, 0.6f}; // colour at full strength
  float alpha = 0;               // strength now, 0..1 (state)

  void Flash(float damage);
  void SetDrawing(bool on) { drawEnabled = on; }
  // What the renderer draws: the strength when drawing is on, else 0.
  float VisibleAlpha() const { return drawEnabled ? alpha : 0.0f; }

  static void Reflect(ClassBuilder<PainHud>& c);
};

}  // namespace outpost
