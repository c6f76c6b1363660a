#pragma once
// What a level scene offers the session selection it is opened with. The scene's level
// bootstrap (`StartGame`) implements it and answers for its own scene while that scene is
// only built, before it may replace the menu; a level scene without one offers no level.
//
// The live selection (`UserStatsHolder`) checks every level scene the engine is about to
// load against its mode (SceneLoader::AddCheck), so a scene that cannot give the player a
// level is refused and the player stays where the load began, told why.
#include <string>
#include <string_view>

namespace outpost {

class Scene;

class LevelSession {
 public:
  virtual ~LevelSession() = default;
  // Why `scene`, which holds this bootstrap, cannot give the player a level of game mode
  // `mode`; empty when it can. The answer completes "<scene> cannot be played: ...".
  virtual std::string WhyNoLevel(const Scene& scene, int mode) const = 0;
};

// The four level scenes, "Env_1" to "Env_4".
bool IsLevelScene(std::string_view sceneName);
// Why the level scene `scene` cannot give a level of `mode` (its bootstrap's answer, or that
// it holds none); empty when it can.
std::string WhyNoLevelIn(const Scene& scene, int mode);

}  // namespace outpost
