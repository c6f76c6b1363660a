/*
 * Works out fading and pointer blocking by walking from a widget up through its parents. Nothing
 * is cached, so a changed group counts from the next call.
 */
#include "platform/ui/CanvasGroup.h"

#include <cmath>

#include "platform/core/Entity.h"

namespace outpost {

// Groups of 0.5 and 0.4 on one chain give 0.2.
float CanvasGroup::AlphaOf(const Entity& e) {
  float a = 1;
  for (const Entity* p = &e; p; p = p->Parent())
    if (auto* g = p->GetComponent<CanvasGroup>(); g && g->Enabled())
      a *= std::isfinite(g->alpha) ? Clamp(g->alpha, 0, 1) : 1.0f;
  return a;
}

bool CanvasGroup::TakesPointer(const Entity& e) {
  for (const Entity* p = &e; p; p = p->Parent())
    if (auto* g = p->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->blocksRaycasts) return false;
  return true;
}

void CanvasGroup::Reflect(ClassBuilder<CanvasGroup>& c) {
  c.Field("alpha", &CanvasGroup::alpha);
  c.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace outpost
