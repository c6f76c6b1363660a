#pragma once
// The health bar over an enemy soldier: shows the soldier's health against what it had when
// the bar first became active, and turns to face the player while it is shown.
// The class name's spelling is what scene data uses.
#include "platform/core/Registry.h"

namespace outpost {

class Image;
class SoldierHealth;

class HeathBarControler : public Component {
 public:
  // maxHealth = the soldier's health now.
  void OnStart() override;
  void OnUpdate() override;

  Ref<Entity> healthCanvas;  // the bar's canvas; the bar is driven only while it is shown
  Ref<Image> healthBar;      // fill = health / maxHealth
  float maxHealth = 0;       // the soldier's health when the bar started (state)

  static void Reflect(ClassBuilder<HeathBarControler>& c);

 private:
  SoldierHealth* Health() const;
};

}  // namespace outpost
