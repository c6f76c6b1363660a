/*
 * Spawns popup copies under the screen canvas, for any caller that reaches the controller through
 * its class-wide instance. Creation publishes that instance and makes the first canvas lookup; a
 * request without a canvas or template yields null.
 */
#include "game/combat/FloatingTextController.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

void FloatingTextController::OnCreate() {
  instance.Set(this);
  canvas.Reset(GetEngine().Objects().FindWithTag("MainCanvas"));
}

Entity* FloatingTextController::CreateFloatingText(const std::string& /*text*/, Vec3 /*location*/) {
  // The canvas may come alive after this controller: look again until it is found.
  if (!canvas) canvas.Reset(GetEngine().Objects().FindWithTag("MainCanvas"));
  Entity* parent = canvas.get();
  Entity* popup = popupText.get();
  if (!parent || !popup) {
    // The canvas is named first when both are missing; a missing template is reported only once a
    // canvas is found.
    GetEngine().LogOnce("FloatingTextController/" + std::string(parent ? "popupText" : "canvas"),
                         std::string("FloatingTextController.") + (parent ? "popupText" : "canvas") +
                             ": not set; no popup shown");
    return nullptr;
  }
  return GetEngine().Objects().Spawn(*popup, parent);
}

void FloatingTextController::Reflect(ClassBuilder<FloatingTextController>& c) {
  c.Field("popupText", &FloatingTextController::popupText);
  c.State("canvas", &FloatingTextController::canvas);
  c.Op("CreateFloatingText", &FloatingTextController::CreateFloatingTextOp);
}

}  // namespace outpost
