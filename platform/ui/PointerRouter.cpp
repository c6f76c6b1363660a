#include "platform/ui/PointerRouter.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"

namespace outpost {

namespace {

struct Hit {
  Entity* entity = nullptr;
  int order = 0;  // the canvas's sortingOrder
  bool any = false;
};

bool TakesHits(const Entity& e) {
  for (const auto& c : e.Components()) {
    if (!c->IsAlive() || !c->Enabled()) continue;
    if (dynamic_cast<const Selectable*>(c.get())) return true;
    if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget) return true;
  }
  return false;
}

// Depth first in hierarchy order, so among hits of equal sorting order the later one (drawn
// over the earlier) wins.
void Visit(Entity& e, const Canvas* canvas, Vec2 point, Hit& best) {
  if (!e.ActiveInHierarchy()) return;
  // A group that lets presses through does so for its whole subtree.
  if (auto* group = e.GetComponent<CanvasGroup>(); group && group->Enabled() && !group->blocksRaycasts) return;
  if (auto* own = e.GetComponent<Canvas>()) canvas = own->Enabled() ? own : nullptr;
  if (canvas && canvas->IsScreenSpace()) {
    auto* rect = e.GetComponent<UiRect>();
    if (rect && rect->Enabled() && TakesHits(e) && rect->ScreenRect().Contains(point) &&
        (!best.any || canvas->sortingOrder >= best.order)) {
      best = {&e, canvas->sortingOrder, true};
    }
  }
  // A child may destroy nothing here, but keep the walk on a stable list.
  for (const auto& child : e.Children()) Visit(*child, canvas, point, best);
}

Selectable* NearestSelectable(Entity* e) {
  for (; e; e = e->Parent())
    for (const auto& c : e->Components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsAlive() && s->Enabled()) return s;
  return nullptr;
}

ScrollView* NearestScrollView(Entity* e) {
  for (; e; e = e->Parent())
    if (auto* s = e->GetComponent<ScrollView>(); s && s->Enabled()) return s;
  return nullptr;
}

}  // namespace

Entity* PointerRouter::HitTest(Engine& engine, Vec2 point) {
  Hit best;
  for (Scene* scene : engine.Scenes().LoadedScenes())
    for (const auto& root : scene->Roots()) Visit(*root, nullptr, point, best);
  return best.entity;
}

Selectable* PointerRouter::SelectableAt(Engine& engine, Vec2 point) { return NearestSelectable(HitTest(engine, point)); }

bool PointerRouter::Down(Engine& engine, int pointerId, Vec2 point) {
  if (pointers_.count(pointerId)) Up(engine, pointerId, point);  // a lost release: end it first
  Entity* hit = HitTest(engine, point);
  Pointer p;
  p.pressPosition = point;
  p.last = point;
  Selectable* sel = NearestSelectable(hit);
  if (sel && sel->IsInteractable()) p.pressed.Reset(sel);
  if (ScrollView* sv = NearestScrollView(hit); sv && sv->IsInteractable()) p.scroller.Reset(sv);
  pointers_[pointerId] = p;
  if (Selectable* s = p.pressed.get()) s->PointerDown({pointerId, point, point, {}});
  return hit != nullptr;
}

void PointerRouter::Move(Engine&, int pointerId, Vec2 point) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  // Copies: a widget call may press another pointer and rehash the map.
  Pointer p = it->second;
  PointerEvent e{pointerId, point, p.pressPosition, point - p.last};
  p.last = point;
  Selectable* pressed = p.pressed.get();
  ScrollView* scroller = p.scroller.get();
  if (!p.scrolling) {
    // A widget that follows drags itself (a slider) keeps the pointer.
    if (pressed && pressed != scroller && pressed->PointerDrag(e)) {
      pointers_[pointerId] = p;
      return;
    }
    const Vec2 moved = point - p.pressPosition;
    if (scroller && (moved.x > kDragThreshold || moved.x < -kDragThreshold)) {
      p.scrolling = true;
      if (pressed && pressed != scroller) pressed->PointerCancel();
      p.pressed.Reset();
      e.delta = moved;  // the content catches up with the finger
    }
  }
  pointers_[pointerId] = p;
  if (p.scrolling && scroller) scroller->PointerDrag(e);
}

void PointerRouter::Up(Engine& engine, int pointerId, Vec2 point) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Pointer p = it->second;
  pointers_.erase(it);
  Selectable* pressed = p.pressed.get();
  if (!pressed || p.scrolling) return;
  const bool over = SelectableAt(engine, point) == pressed;
  pressed->PointerUp({pointerId, point, p.pressPosition, point - p.last}, over);
}

void PointerRouter::CancelAll() {
  for (auto& [id, p] : pointers_)
    if (Selectable* s = p.pressed.get()) s->PointerCancel();
  pointers_.clear();
}

}  // namespace outpost
