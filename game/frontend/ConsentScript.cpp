/*
 * Holds the start of the game at a yes or no dialog. Creation reads a stored flag and either shows
 * the dialog or moves on; both answers also end in Continue, which hides the dialog and loads the
 * next scene by its build index.
 */
#include "game/frontend/ConsentScript.h"

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/services/Analytics.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

void ConsentScript::OnCreate() {
  // Looked up before the flag is tested, because both branches use it.
  dialog.Reset(GetEntity()->Child(0));
  if (!dialog) LogLine("ConsentScript: " + GetEntity()->Path() + " has no child for the dialog");
  // The flag runs against its name: 1 means the player has accepted. No() serves here only as the
  // way on; it stores nothing, so the acceptance stays on record.
  if (GetEngine().Store().GetInt("IsFirstTime", 0) != 0)
    No();
  else if (dialog)
    dialog->SetActive(true);
  GetEngine().Get<Analytics>().Initialise();
}

void ConsentScript::Continue() {
  if (dialog) dialog->SetActive(false);
  const auto& build = GetEngine().Scenes().BuildList();
  // Valid indexes end one below the scene count: with two scenes, 1 loads and 2 is logged.
  if (nextSceneIndex < 0 || nextSceneIndex >= static_cast<int>(build.size())) {
    LogLine("ConsentScript.nextSceneIndex: " + std::to_string(nextSceneIndex) + " is not in the build list of " +
            std::to_string(build.size()) + " scenes; staying here");
    return;
  }
  GetEngine().Scenes().LoadScene(nextSceneIndex);
}

void ConsentScript::Yes() {
  // Stored before Continue, so the answer is on record when the next scene is requested.
  GetEngine().Store().SetInt("IsFirstTime", 1);
  Continue();
}

// Nothing is stored: the dialog is offered again at the next launch.
void ConsentScript::No() { Continue(); }

void ConsentScript::openPrivacyPolicy() { GetEngine().App().OpenURL(PrivacyPolicyLink); }
void ConsentScript::openTermPolicy() { GetEngine().App().OpenURL(TermConditionsLink); }

void ConsentScript::Reflect(ClassBuilder<ConsentScript>& c) {
  c.Field("nextSceneIndex", &ConsentScript::nextSceneIndex);
  c.Field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink);
  c.Field("TermConditionsLink", &ConsentScript::TermConditionsLink);
  c.State("dialog", &ConsentScript::dialog);
  c.Op("Yes", &ConsentScript::Yes);
  c.Op("No", &ConsentScript::No);
  c.Op("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy);
  c.Op("openTermPolicy", &ConsentScript::openTermPolicy);
  c.Op("InitialAds", &ConsentScript::InitialAds);
}

}  // namespace outpost
