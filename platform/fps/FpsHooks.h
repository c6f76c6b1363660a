#pragma once
// Where the game adds its rules to every bullet and explosion of an engine (per engine, so
// two engines never see each other's rules):
//
//   engine.Get<FpsHooks>().bulletStarted.Subscribe(this, [](Bullet& b) { ... });
//
// A subscription made for a component ends with it, so a level's rules go with the level.
#include "platform/core/Event.h"

namespace outpost {

class Bullet;
class Explosion;

struct FpsHooks {
  Event<Bullet&> bulletStarted;  // every bullet when it first becomes active (the game sets its damage)
  Event<Explosion&> exploded;    // after every explosion (the game plays its sound)
};

}  // namespace outpost
