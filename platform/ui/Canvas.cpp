/*
 * Registers the mode, sorting layer and sorting order that scene data sets.
 */
#include "platform/ui/Canvas.h"

namespace outpost {

void Canvas::Reflect(ClassBuilder<Canvas>& c) {
  c.Field("renderMode", &Canvas::renderMode);
  c.Field("sortingLayer", &Canvas::sortingLayer);
  c.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace outpost
