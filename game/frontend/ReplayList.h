#pragma once
// The profile screen's list of replays: the levels kept in the save folder's replays/, newest
// first, one row each (when it was played, the mode, environment and level, what it came to),
// with WATCH and DELETE. Watching opens the replay in a window of its own (the window build's
// ReplayViewer); a replay another build recorded is listed as such and cannot be watched.
// The list is read again each time the screen opens and after each deletion.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Button;
class Text;

class ReplayList : public Component {
 public:
  void OnEnable() override;

  std::vector<Ref<Entity>> rows;     // one per replay shown, top first; as many as are kept
  std::vector<Ref<Text>> captions;   // each row's caption
  std::vector<Ref<Button>> watchButtons;  // each row's WATCH
  Ref<Entity> emptyNote;             // shown when there is no replay
  Ref<Text> message;                 // what watching or deleting answered

  void Watch(int row);
  void Delete(int row);
  void Refresh();

  // The files shown, by row (file names in the save folder's replays/).
  const std::vector<std::string>& Files() const { return files_; }

  static void Reflect(ClassBuilder<ReplayList>& c);

 private:
  std::string PathOf(int row, const char* op);
  std::vector<std::string> files_;
};

}  // namespace outpost
