/*
 * Ties a touch layout to the scene's objects. Capture has to run first: it pairs ids with objects,
 * remembers the alpha the scene gave each picture and label, and turns the first usable rect of an
 * id into its default place. Apply then writes a layout into those objects, while At answers from
 * the layout's numbers alone. Fixed keeps no state and reads rects as they stand now.
 */
#include "game/core/TouchControls.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace outpost {

void TouchControls::Capture(const std::string& who, Engine& engine, const std::vector<std::string>& ids,
                            const std::vector<Ref<Entity>>& objects, const ScreenRectPx& frame) {
  // A second reading would take places and alphas that Apply has already changed for the scene's
  // own.
  if (captured_) return;
  captured_ = true;
  if (ids.size() != objects.size())
    engine.LogOnce(who + ".controlIds", who + ".controlIds: " + std::to_string(ids.size()) + " ids for " +
                                            std::to_string(objects.size()) + " controls; the extra ones are left out");
  for (size_t i = 0; i < ids.size() && i < objects.size(); ++i) {
    Entity* e = objects[i].get();
    UiRect* rect = e ? e->GetComponent<UiRect>() : nullptr;
    if (!TouchLayout::KnownId(ids[i]) || !rect) {
      engine.LogOnce(who + ".controls/" + ids[i], who + ".controls: \"" + ids[i] + "\" is " +
                                                      (rect ? "no control a layout knows" : "no object with a rect") +
                                                      "; it stays where the scene put it");
      continue;
    }
    Control c{ids[i], objects[i], {}};
    // Hidden children are read too, so a face shown later already has the layout's opacity.
    for (Image* image : e->GetComponentsInChildren<Image>(true)) c.faces.push_back({image, {}, image->color.a});
    for (Text* text : e->GetComponentsInChildren<Text>(true)) c.faces.push_back({{}, text, text->color.a});
    controls_.push_back(std::move(c));
    if (defaults_.Find(ids[i])) continue;  // the first object of an id gives its place
    TouchPlace p;
    p.id = ids[i];
    TouchLayout::PlaceAt(p, rect->ScreenRect(), frame);
    // Held to the point the scene anchors it to, so a default layout moves with the screen's
    // edges as the scene means it to.
    const Vec2 a = rect->anchorMin;
    // Only a single-point anchor on the 0, 0.5, 1 grid can be taken over; otherwise the third
    // PlaceAt chose stays. The centre does not move: at x 400 on a 1280 wide frame PlaceAt gives
    // anchor 0 and offset 400, and a scene anchor of 0.5 turns that into offset -240.
    if (rect->anchorMin == rect->anchorMax && (a.x == 0 || a.x == 0.5f || a.x == 1) &&
        (a.y == 0 || a.y == 0.5f || a.y == 1)) {
      const Vec2 centre{p.anchor.x * frame.w + p.offset.x, p.anchor.y * frame.h + p.offset.y};
      p.anchor = a;
      p.offset = {centre.x - a.x * frame.w, centre.y - a.y * frame.h};
    }
    defaults_.controls.push_back(p);
  }
}

void TouchControls::Apply(const TouchLayout& layout) const {
  for (const Control& c : controls_) {
    const TouchPlace* p = layout.Find(c.id);
    Entity* e = c.object.get();
    UiRect* rect = e ? e->GetComponent<UiRect>() : nullptr;
    if (!p || !rect) continue;
    // A place's offset runs from its anchor to the control's centre, so both anchors must meet in
    // one point and the pivot must be the middle.
    rect->anchorMin = rect->anchorMax = p->anchor;
    rect->pivot = {0.5f, 0.5f};
    rect->position = p->offset;
    rect->size = p->size;
    for (const Face& f : c.faces) {
      // Worked out from the captured alpha, not the current one, so repeated calls do not fade
      // further: 0.8 at opacity 0.5 gives 0.4 each time.
      if (Image* image = f.image.get()) image->color.a = f.alpha * p->opacity;
      if (Text* text = f.text.get()) text->color.a = f.alpha * p->opacity;
    }
  }
}

std::string TouchControls::At(const TouchLayout& layout, Vec2 point, const ScreenRectPx& frame) const {
  for (auto it = layout.controls.rbegin(); it != layout.controls.rend(); ++it)
    if (TouchLayout::RectOf(*it, frame).Contains(point)) return it->id;
  return {};
}

std::vector<FixedRect> TouchControls::Fixed(const std::vector<Ref<Entity>>& objects,
                                            const std::vector<std::string>& names) {
  std::vector<FixedRect> out;
  for (size_t i = 0; i < objects.size(); ++i) {
    Entity* e = objects[i].get();
    UiRect* rect = e ? e->GetComponent<UiRect>() : nullptr;
    // A hidden object takes no room from the movable controls.
    if (!rect || !e->ActiveInHierarchy()) continue;
    out.push_back({i < names.size() ? names[i] : e->Name(), rect->ScreenRect()});
  }
  return out;
}

}  // namespace outpost
