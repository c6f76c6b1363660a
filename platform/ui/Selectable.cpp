/*
 * Gates pointer input on the widget's own flag and the state of its entity, and registers that
 * flag as a field.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Entity.h"

namespace outpost {

bool Selectable::IsInteractable() const {
  const Entity* e = GetEntity();
  return interactable && IsAlive() && Enabled() && e && e->ActiveInHierarchy();
}

void Selectable::Reflect(ClassBuilder<Selectable>& c) { c.Field("interactable", &Selectable::interactable); }

}  // namespace outpost
