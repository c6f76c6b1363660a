/*
 * Asks each loaded scene for the template in the order the engine lists them; the first match
 * wins, and a miss is logged and returned as null.
 */
#include "platform/fps/FpsTemplates.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace outpost::fps {

Entity* FindTemplate(Engine& engine, const std::string& name, const std::string& who) {
  for (Scene* s : engine.Scenes().LoadedScenes())
    if (Entity* t = s->FindTemplate(name)) return t;
  LogLine(who + ": no loaded scene has a template \"" + name + "\"; nothing spawned");
  return nullptr;
}

}  // namespace outpost::fps
