#include "game/frontend/GameDataEnablerScript.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace outpost {

void GameDataEnablerScript::OnEnable() {
  Engine& engine = GetEngine();
  // The holder may itself be switched off in the scene file; look among inactive ones too.
  std::vector<Entity*> holders = engine.Objects().FindAllWithTag("EnvHolder", true);
  if (holders.empty())
    LogLine("GameDataEnablerScript: no object tagged \"EnvHolder\"; environment content stays off");
  else if (Entity* first = holders.front()->Child(0))
    first->SetActive(true);
  else
    LogLine("GameDataEnablerScript: \"" + holders.front()->Path() + "\" has no child to switch on");

  if (!isEnv_1) return;
  // The resource "Env_Data/Env_1_Data" is a template of the level scene.
  Scene* scene = GetEntity()->OwnerScene();
  Entity* data = scene ? scene->FindTemplate("Env_Data/Env_1_Data") : nullptr;
  if (!data) {
    LogLine("GameDataEnablerScript: no template \"Env_Data/Env_1_Data\" in this scene; nothing spawned");
    return;
  }
  engine.Objects().Spawn(*data, data->LocalPosition(), data->LocalRotation());
}

void GameDataEnablerScript::Reflect(ClassBuilder<GameDataEnablerScript>& c) {
  c.Field("isEnv_1", &GameDataEnablerScript::isEnv_1);
  c.Field("isEnv_2", &GameDataEnablerScript::isEnv_2);
  c.Field("isEnv_3", &GameDataEnablerScript::isEnv_3);
  c.Field("isEnv_4", &GameDataEnablerScript::isEnv_4);
}

}  // namespace outpost
