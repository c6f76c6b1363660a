#pragma once
// The objects a touch layout moves, as a scene configures them: each control's objects by id
// (two may share one id: the grenade and the melee dagger take turns in one place), the
// defaults their scene gives, and the faces (pictures and labels) whose opacity the layout
// sets. The editor's preview and the level's HUD each keep one.
#include <string>
#include <vector>

#include "game/core/TouchLayout.h"
#include "platform/core/Ref.h"

namespace outpost {

class Entity;
class Image;
class Text;

class TouchControls {
 public:
  // Reads the scene's places once (later calls do nothing). `who` names the component in log
  // lines; ids and objects pair up in order. Controls must lie in a rect that spans `frame`.
  void Capture(const std::string& who, Engine& engine, const std::vector<std::string>& ids,
               const std::vector<Ref<Entity>>& objects, const ScreenRectPx& frame);
  bool Captured() const { return captured_; }

  const TouchLayout& Defaults() const { return defaults_; }
  // Moves, sizes and fades every object as `layout` says (ids it lacks keep their place).
  void Apply(const TouchLayout& layout) const;
  // The id of the control whose rect holds `point`, topmost first; empty for none.
  std::string At(const TouchLayout& layout, Vec2 point, const ScreenRectPx& frame) const;

  // The fixed rects of `objects` as the player reads them (`names`, in order).
  static std::vector<FixedRect> Fixed(const std::vector<Ref<Entity>>& objects, const std::vector<std::string>& names);

 private:
  struct Face {
    Ref<Image> image;
    Ref<Text> text;
    float alpha = 1;  // the scene's
  };
  struct Control {
    std::string id;
    Ref<Entity> object;
    std::vector<Face> faces;
  };
  std::vector<Control> controls_;
  TouchLayout defaults_;
  bool captured_ = false;
};

}  // namespace outpost
