#pragma once
// Shots and explosions are heard: a noise at a point tells every soldier within `radius`
// metres of it (see SoldierPerception). The first-person weapons call this for each shot.
#include "platform/core/Math.h"

namespace outpost {

class Engine;
class Entity;

// `source` is the object that made the noise (the shooter); soldiers of its own team ignore
// it, the others turn to it. `source` may be null: then everyone in range hears it.
void MakeNoise(Engine& engine, Vec3 position, float radius, Entity* source);

}  // namespace outpost
