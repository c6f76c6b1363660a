/*
 * Recognises level scenes by exact name and asks a scene's own session whether it can be played.
 */
#include "game/core/LevelSession.h"

#include "platform/core/Entity.h"
#include "platform/core/Scene.h"

namespace outpost {

bool IsLevelScene(std::string_view sceneName) {
  return sceneName == "Env_1" || sceneName == "Env_2" || sceneName == "Env_3" || sceneName == "Env_4";
}

std::string WhyNoLevelIn(const Scene& scene, int mode) {
  // The first session found in root order answers for the whole scene.
  for (const auto& root : scene.Roots())
    if (const LevelSession* session = root->GetComponentInChildren<LevelSession>(true))
      return session->WhyNoLevel(scene, mode);
  return "it holds no level yet";
}

}  // namespace outpost
