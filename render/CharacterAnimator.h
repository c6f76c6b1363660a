#pragma once
// Poses the animated objects of a scene from what the game's components say they do: the
// state the soldiers' animation driver put their Animator in (idle, walk, run, shoot, die,
// dance), the gun's target and shots, the health's drops (a flinch), the ragdoll (its body
// carries the figure once it falls). Every change of what a figure does is blended over a
// fifth of a second, and walking and running share one stride, so nothing snaps. The memory
// it keeps per object (the stride, the last state, when a flinch or a reload began) is
// drawing state only: it reads the game and never writes it.
#include <cstdint>
#include <unordered_map>

#include "platform/core/Math.h"
#include "render/CharacterClips.h"
#include "render/CharacterModels.h"
#include "render/Figures.h"
#include "render/WeaponModels.h"

namespace outpost {
class Engine;
class Entity;
}  // namespace outpost

namespace outpost::render {

// A figure ready to draw.
struct PosedFigure {
  CharacterKind kind = CharacterKind::Enemy;
  Vec3 position{};  // world, where the feet stand (or where a ragdoll's body carries them)
  Quat rotation{};
  float scale = 1;
  BoneFrame bones[kBoneCount];
  bool armed = false;
  WeaponModelId gun = WeaponModelId::Ak47;
  Vec3 grip{};      // figure space
  Quat gunTurn{};
  bool magazineInHand = false;
  float henTime = 0;      // hens: the clock of their pecking and steps
  bool henWalking = false;
  float deadProgress = 0;  // 0 alive .. 1 lying
  const Entity* gunObject = nullptr;  // the object of the gun in its hands, if any
};

class CharacterAnimator {
 public:
  static constexpr float kBlendSeconds = 0.2f;
  static constexpr float kReloadSeconds = 0.9f;   // a soldier's magazine change, in a burst pause
  static constexpr int kShotsPerMagazine = 12;    // shots between the changes a soldier is seen making

  // Poses `e` (drawn as `kind`) for the frame at `now` (game time). Memory moves on once per
  // engine frame however often the frame is drawn.
  void PoseFigure(Engine& engine, const Entity& e, FigureKind kind, PosedFigure& out);
  // Forgets objects not posed since the last call (call once a drawn frame).
  void Sweep();
  size_t Remembered() const { return memory_.size(); }

 private:
  struct Memory {
    uint64_t frame = ~0ull;
    uint32_t mark = 0;
    double time = 0;
    PoseKind kind = PoseKind::Idle, previousKind = PoseKind::Idle;
    double kindSince = -1;
    Gait gait = Gait::Stand, previousGait = Gait::Stand;
    double gaitSince = -1;
    GunAct act = GunAct::LowReady, previousAct = GunAct::LowReady;
    double actSince = -1;
    float phase = 0;
    int shots = -1, shotsAtReload = 0;
    double lastShot = -1e9, reloadStart = -1e9;
    float health = -1;
    double hitAt = -1e9;
    float hitSide = 0;
    double deathAt = -1;
    Vec3 bodyRest{0, 1.05f, 0};  // the ragdoll body's place on the living soldier
    GunHold previousHold, hold, shown;  // the hold blended from, the act's own, the one drawn
  };

  std::unordered_map<uint64_t, Memory> memory_;
  uint32_t mark_ = 1;
};

// The kind of character a figure is drawn as: the boss, a companion (a soldier of the
// player's side, team 0), an enemy, a civilian or a hen.
CharacterKind CharacterKindOf(const Entity& e, FigureKind figure);

}  // namespace outpost::render
