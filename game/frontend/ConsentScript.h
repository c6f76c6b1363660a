#pragma once
// The game's first screen: the consent dialog (privacy and terms links, accept, decline),
// shown until the player accepts once; then the next scene, the main menu, loads.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class ConsentScript : public Component {
 public:
  // Shows the dialog, or passes straight on once consent was given; starts analytics.
  void OnCreate() override;

  int nextSceneIndex = 1;          // build index loaded after this screen
  std::string PrivacyPolicyLink;   // opened by the privacy button (http(s) only)
  std::string TermConditionsLink;  // opened by the terms button (http(s) only)
  Ref<Entity> dialog;              // the dialog: this object's first child

  void Yes();
  void No();
  void openPrivacyPolicy();
  void openTermPolicy();
  void InitialAds() {}

  static void Reflect(ClassBuilder<ConsentScript>& c);

 private:
  void Continue();
};

}  // namespace outpost
