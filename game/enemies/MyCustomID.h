#pragma once
// The overlay of a soldier (on its root object or one of its children): team number, the
// health bar and name label over it, and what shows while it lies dead: its smoke and one of
// its death sounds, drawn when it first becomes active.
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Image;
class SoldierHealth;
class Text;

class MyCustomID : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  int myTeamID = 1;                 // the soldier's side (0 = the player's)
  float health = 0;                 // the soldier's health, copied every frame (state)
  Ref<Image> healthSlider;          // the bar over the soldier; its fill is health / the most it had
  Ref<Text> name;                   // the name label over the soldier (team matches write it)
  Ref<Entity> smokePrefab;          // shown while the soldier is dead
  std::vector<Ref<Entity>> sounds;  // death sounds; entry soundID is switched on at death
  bool isBoss = false;              // a boss kill is counted apart ("BossKill")

  int SoundID() const { return soundID; }
  SoldierHealth* Health() const;

  static void Reflect(ClassBuilder<MyCustomID>& c);

 private:
  int soundID = 0;        // 0..4, drawn when first active
  float fullHealth_ = 0;  // the most health seen: what a full bar stands for
  mutable Ref<SoldierHealth> health_;
};

}  // namespace outpost
