/*
 * Steps the running animators and clip players once per frame and feeds controllers from scene
 * files into the library. Components enter through Track, whose tracked_ flag prevents double
 * entries; the pass clears that flag when it drops a stopped one, which lets it be listed again.
 */
#include "platform/anim/AnimatorSystem.h"

#include <cmath>

#include "platform/PlatformModules.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace outpost {

namespace {
// Negative, NaN and infinite speeds become 0, so the animator stands still and its time cannot run
// backwards.
float Rate(float speed) { return std::isfinite(speed) && speed > 0 ? speed : 0.0f; }
}  // namespace

void AnimatorSystem::Track(Animator* animator) {
  if (!animator || animator->tracked_) return;
  animator->tracked_ = true;
  animators_.emplace_back(animator);
}

void AnimatorSystem::Track(ClipPlayer* player) {
  if (!player || player->tracked_) return;
  player->tracked_ = true;
  players_.emplace_back(player);
}

void AnimatorSystem::AfterUpdate(Engine& engine) {
  const Time& t = engine.GetTime();
  // Steps every listed component that runs; drops the ones destroyed or stopped (they list
  // themselves again when enabled). Components listed during the pass wait a frame.
  auto StepAll = [](auto& list, auto step) {
    // A step can fire events that list new components. The fixed count leaves those for the next
    // frame, and access by index survives the list being reallocated.
    const size_t count = list.size();
    bool dropped = false;
    for (size_t i = 0; i < count; ++i) {
      auto* c = list[i].get();
      if (c && c->IsRunning()) {
        step(*c);
        continue;
      }
      if (c) c->tracked_ = false;
      // Only emptied here, since erasing would shift the entries still to be visited.
      list[i].Reset();
      dropped = true;
    }
    if (dropped) std::erase_if(list, [](const auto& r) { return !r; });
  };
  StepAll(animators_, [&](Animator& a) {
    a.Advance(static_cast<double>(a.unscaledTime ? t.unscaledDeltaTime : t.deltaTime) * Rate(a.speed));
  });
  StepAll(players_, [&](ClipPlayer& p) { p.Advance(t.deltaTime); });
}

void AnimatorSystem::SceneLoading(Engine&, Scene& scene, std::vector<std::string>& errors) {
  controllers_.AddFromSection(scene.Section("animatorControllers"), errors);
}

}  // namespace outpost
