#pragma once
// Tells the player about the save: while the settings store has a notice (a recovery at
// open, a read-only save, a save folder that cannot be written, commits failing on a full
// disk) `panel` is shown with the notice in `message`; otherwise `panel` is hidden. The
// store is asked every frame for the cost of a comparison; the text is fetched only when the
// notice changes, so a problem that starts later in the run shows as soon as it does.
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace outpost {

class Text;

class StoreNotice : public Component {
 public:
  void OnEnable() override;
  void OnUpdate() override;

  Ref<Entity> panel;  // shown while there is a notice; a child, so this object keeps running
  Ref<Text> message;  // the notice

  static void Reflect(ClassBuilder<StoreNotice>& c);

 private:
  void Refresh();
  unsigned shown_ = 0;  // the store's NoticeVersion() last shown
};

}  // namespace outpost
