#include "platform/ai/Noise.h"

namespace outpost {

void MakeNoise(Engine& /*engine*/, Vec3 /*position*/, float /*radius*/, Entity* /*source*/) {}

}  // namespace outpost
