/*
 * Enabling sets up the camera and canvas unless the main menu is active, while hiding happens only
 * through OnNext.
 */
#include "game/behaviours/DeactivatThis.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Canvas.h"

namespace outpost {

void DeactivatThis::OnEnable() {
  const Scene* scene = GetEngine().Scenes().ActiveScene();
  // With no active scene the setup still runs; only a scene named exactly "MainMenu" skips it.
  if (scene && scene->Name() == "MainMenu") return;
  if (Entity* c = cam.get()) c->SetActive(true);
  if (Canvas* c = canvas.get()) {
    c->renderMode = CanvasRenderMode::Camera;
    c->sortingLayer = "Fire";
    c->sortingOrder = 0;
  }
}

void DeactivatThis::OnNext() { GetEntity()->SetActive(false); }

void DeactivatThis::Reflect(ClassBuilder<DeactivatThis>& c) {
  c.Field("canvas", &DeactivatThis::canvas);
  c.Field("cam", &DeactivatThis::cam);
  c.Op("OnNext", &DeactivatThis::OnNext);
}

}  // namespace outpost
