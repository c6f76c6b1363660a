#pragma once
// A key lying in the level: the player walking into its zone takes it; the HUD's key picture
// changes to a collected key, its counter reads "1/1" and the key is gone.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class Image;
class Text;

class KeyCollectionScript : public Component {
 public:
  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;

  Ref<Text> keysCounterTag;   // the HUD counter
  Ref<Image> keyImage;        // the HUD key picture
  std::string pickKeySprite;  // the picture of a collected key

  static void Reflect(ClassBuilder<KeyCollectionScript>& c);
};

}  // namespace outpost
