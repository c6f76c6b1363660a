/*
 * Registers the surface settings by name; the component's own code does nothing at a hit.
 */
#include "platform/fps/SurfaceIdentifier.h"

namespace outpost {

void SurfaceIdentifier::Reflect(ClassBuilder<SurfaceIdentifier>& c) {
  c.Field("surface", &SurfaceIdentifier::surface);
  c.Field("impactEffect", &SurfaceIdentifier::impactEffect);
  c.Field("effectLifetime", &SurfaceIdentifier::effectLifetime);
}

}  // namespace outpost
