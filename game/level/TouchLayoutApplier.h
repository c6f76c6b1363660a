#pragma once
// Puts the level's touch controls where the player's layout in play says (TouchLayout.h),
// when the level starts and whenever the layout screen closes. A stored layout that cannot be
// read or played on this screen (off the screen, one control over another, too small) leaves
// the controls where the scene puts them and shows `notice` for kNoticeSeconds: the level
// is never played with controls that cannot be used. The movement stick's side tells the
// input which half of the screen moves (a mirrored layout moves with the right thumb).
#include <string>
#include <vector>

#include "game/core/TouchControls.h"
#include "platform/core/Registry.h"

namespace outpost {

class Text;

class TouchLayoutApplier : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  std::vector<std::string> controlIds;  // the id of each entry of `controls` (TouchLayout::kIds)
  std::vector<Ref<Entity>> controls;    // the HUD's movable controls
  std::vector<Ref<Entity>> fixed;       // the HUD's fixed controls
  std::vector<std::string> fixedNames;  // how the player reads each of `fixed`
  Ref<Entity> notice;                   // shown while the default stands in for a broken layout
  Ref<Text> noticeText;                 // its label: what went wrong
  Ref<Text> moveHint;                   // the level's "drag left to move" line: says right when mirrored

  // Reads the layout in play and applies it (the layout screen's close button calls it).
  void Apply();
  bool UsingDefault() const { return usingDefault_; }

  static constexpr double kNoticeSeconds = 5;  // real time

  static void Reflect(ClassBuilder<TouchLayoutApplier>& c);

 private:
  ScreenRectPx Frame() const;
  TouchControls hud_;
  bool usingDefault_ = true;
  double noticeUntil_ = 0;  // real time
  std::string sceneHint_;   // moveHint's text as the scene gives it
};

}  // namespace outpost
