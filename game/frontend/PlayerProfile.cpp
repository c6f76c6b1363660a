/*
 * Lets the player choose a name and an avatar and keeps both in the settings store. Start-up loads
 * the stored pair into the screen, avatar clicks change only the picture, the markers and the
 * pending choice, and creating the profile writes name and avatar together. It then refreshes the
 * main menu's name label if that menu is live.
 */
#include "game/frontend/PlayerProfile.h"

#include "game/frontend/MainMenuManager.h"
#include "game/frontend/Markers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace outpost {

// The first live instance keeps the slot; a later one does not replace it.
void PlayerProfile::OnCreate() {
  if (!instance.IsLive(GetEngine())) instance.Set(this);
}

// Returns false for an id without a picture, leaving the main picture as it was and clearing the
// markers. Callers change avatarID only on true, so with 6 pictures an id of 6 never reaches the
// store.
bool PlayerProfile::ShowAvatar(int id, const char* source) {
  if (id < 0 || id >= static_cast<int>(avatarImg.size())) {
    LogLine(std::string("PlayerProfile.avatarImg: ") + source + " " + std::to_string(id) + " is outside " +
            std::to_string(avatarImg.size()) + " pictures; avatar not shown");
    markers::AllOff(isSelected);
    return false;
  }
  if (mainSprite) mainSprite->SetSprite(avatarImg[static_cast<size_t>(id)]);
  markers::ShowOnly(isSelected, id, "PlayerProfile.isSelected");
  return true;
}

void PlayerProfile::OnStart() {
  SettingsStore& store = GetEngine().Store();
  name = store.GetString("Name");
  if (myName) myName->SetText(name);
  // The avatar shown selected is the one CREATE keeps until the player picks another.
  const int stored = store.GetInt("Avatar");
  if (ShowAvatar(stored, "stored \"Avatar\"")) avatarID = stored;
}

// Nothing is stored here; the choice is lost unless Create follows.
void PlayerProfile::AvatarClick(int id) {
  if (ShowAvatar(id, "avatar button")) avatarID = id;
}

void PlayerProfile::Create() {
  SettingsStore& store = GetEngine().Store();
  // A missing input field counts as empty text and leads to a generated name such as "Player512".
  std::string typed = input ? input->text : std::string();
  if (!typed.empty())
    name = typed;
  else
    name = "Player" + std::to_string(GetEngine().GetRandom().Range(97, 900056));
  // Set without notifying, so writing the final name back does not trigger the field's change
  // handlers.
  if (input) input->SetTextWithoutNotify(name);
  if (inputText) inputText->SetText(name);
  if (myName) myName->SetText(name);
  store.SetString("Name", name);
  store.SetInt("Avatar", avatarID);
  // The label is optional and the menu may be gone, so both are checked before use.
  if (MainMenuManager::Instance.IsLive(GetEngine()) && MainMenuManager::Instance.Get(GetEngine())->name)
    MainMenuManager::Instance.Get(GetEngine())->name->SetText(store.GetString("Name"));
}

void PlayerProfile::Reflect(ClassBuilder<PlayerProfile>& c) {
  c.Field("avatarImg", &PlayerProfile::avatarImg);
  c.Field("isSelected", &PlayerProfile::isSelected);
  c.Field("mainSprite", &PlayerProfile::mainSprite);
  c.State("avatarID", &PlayerProfile::avatarID);
  c.State("name", &PlayerProfile::name);
  c.Field("inputText", &PlayerProfile::inputText);
  c.Field("myName", &PlayerProfile::myName);
  c.Field("input", &PlayerProfile::input);
  c.Op("AvatarClick", &PlayerProfile::AvatarClick);
  c.Op("Create", &PlayerProfile::Create);
}

}  // namespace outpost
