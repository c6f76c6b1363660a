#pragma once
// The profile screen: the player types a name and picks an avatar; Create() stores both and
// the main menu shows them.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Image;
class InputField;
class Text;

class PlayerProfile : public Component {
 public:
  // Becomes `instance` unless a live profile holds it already.
  void OnCreate() override;
  // Shows the stored name and avatar, and takes that avatar as the one chosen.
  void OnStart() override;

  std::vector<std::string> avatarImg;  // avatar pictures, index = avatar number ("Avatar")
  std::vector<Ref<Entity>> isSelected; // marker per avatar
  Ref<Image> mainSprite;               // the large avatar picture
  int avatarID = 0;                    // avatar chosen on the screen; the stored one when it opens
  std::string name;                    // the name being edited
  Ref<Text> inputText;                 // the typed text of the name field
  Ref<Text> myName;                    // name caption
  Ref<InputField> input;               // the name field

  static constexpr ClassInstance<PlayerProfile> instance{};

  void AvatarClick(int id);
  // Stores the typed name (or a generated "Player<digits>") and the chosen avatar.
  void Create();

  static void Reflect(ClassBuilder<PlayerProfile>& c);

 private:
  // Shows picture `id` on the large avatar and its marker; false when `id` is out of range.
  bool ShowAvatar(int id, const char* source);
};

}  // namespace outpost
