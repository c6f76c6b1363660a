#include "platform/PlatformClasses.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/services/AdsService.h"
#include "platform/services/DailyRewards.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"

namespace outpost {

// Each engine module lists its classes here, in dependency order (bases first).
void RegisterPlatformClasses() {
  static bool done = false;
  if (done) return;
  done = true;

  // Widgets, audio and animation (platform/ui, platform/audio, platform/anim)
  auto& widgets = Registry::Get();
  widgets.Add<UiRect>("UiRect");
  widgets.Add<Canvas>("Canvas");
  widgets.Add<Text>("Text");
  widgets.Add<Image>("Image");
  widgets.Add<Selectable>("Selectable");
  widgets.Add<Button, Selectable>("Button");
  widgets.Add<Slider, Selectable>("Slider");
  widgets.Add<ScrollView, Selectable>("ScrollView");
  widgets.Add<InputField, Selectable>("InputField");
  widgets.Add<Toggle, Selectable>("Toggle");
  widgets.Add<AudioSource>("AudioSource");
  widgets.Add<AudioListener>("AudioListener");
  widgets.Add<Animator>("Animator");
  widgets.Add<ClipPlayer>("ClipPlayer");

  // Device services: daily rewards kit, ad network
  auto& services = Registry::Get();
  services.Add<DailyRewards>("DailyRewards");
  services.Add<AdsService>("AdsService");
}

}  // namespace outpost
