/*
 * Fills the process-wide registry with the engine's component classes and adds the console
 * commands that belong to them. RegisterPlatformClasses is the way in; it runs the private
 * RegisterAll a single time, which goes through physics, widgets, services, player and soldiers in
 * turn. The order matters wherever one class names another as its base.
 */
#include "platform/PlatformClasses.h"

#include "platform/ai/CoverPoint.h"
#include "platform/ai/DamageReceiver.h"
#include "platform/ai/SoldierAnimation.h"
#include "platform/ai/SoldierBrain.h"
#include "platform/ai/SoldierGun.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/ai/SoldierHitBox.h"
#include "platform/ai/SoldierPerception.h"
#include "platform/ai/SoldierRagdoll.h"
#include "platform/ai/SquadCaptain.h"
#include "platform/ai/SquadMember.h"
#include "platform/ai/TeamMember.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/fps/Autopilot.h"
#include "platform/input/ReplayPilot.h"
#include "platform/fps/Bullet.h"
#include "platform/fps/CrosshairTracker.h"
#include "platform/fps/Explosion.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsConsole.h"
#include "platform/fps/FpsInput.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/PainHud.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/PlayerEventHandler.h"
#include "platform/fps/PlayerInventory.h"
#include "platform/fps/SurfaceIdentifier.h"
#include "platform/fps/ThrownGrenade.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/services/AdsService.h"
#include "platform/services/DailyRewards.h"
#include "platform/services/LocalNotifications.h"
#include "platform/store/StoreNotice.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"

namespace outpost {

namespace {

// Each engine module lists its classes here, in dependency order (bases first).
void RegisterAll() {
  // Physics and navigation (platform/physics, platform/nav): colliders before what uses them
  RegisterPhysicsClasses();


  // Widgets, audio and animation (platform/ui, platform/audio, platform/anim)
  auto& widgets = Registry::Get();
  // widgets, services, player and soldiers are four names for the same registry, so the groups
  // form one continuous registration order.
  widgets.Add<UiRect>("UiRect");
  widgets.Add<Canvas>("Canvas");
  widgets.Add<CanvasGroup>("CanvasGroup");
  widgets.Add<Text>("Text");
  widgets.Add<Image>("Image");
  // Has to stay ahead of the controls below that name it as their base.
  widgets.Add<Selectable>("Selectable");
  // The second template argument tells the registry the base class. A new control derived from
  // Selectable needs it too, and a place after Selectable.
  widgets.Add<Button, Selectable>("Button");
  widgets.Add<Slider, Selectable>("Slider");
  widgets.Add<ScrollView, Selectable>("ScrollView");
  widgets.Add<InputField, Selectable>("InputField");
  widgets.Add<Toggle, Selectable>("Toggle");
  widgets.Add<HoldButton, Selectable>("HoldButton");
  widgets.Add<AudioSource>("AudioSource");
  widgets.Add<AudioListener>("AudioListener");
  widgets.Add<Animator>("Animator");
  widgets.Add<ClipPlayer>("ClipPlayer");
  // Comes from platform/store but is registered along with the widgets.
  widgets.Add<StoreNotice>("StoreNotice");

  // Device services: daily rewards kit, ad network
  auto& services = Registry::Get();
  services.Add<DailyRewards>("DailyRewards");
  services.Add<AdsService>("AdsService");
  // Console registration shares the single run of RegisterAll, so these commands and forms are
  // added once however many engines the process creates.
  AdsService::RegisterConsoleCommands();
  LocalNotifications::RegisterConsoleForms();

  // Player framework (platform/fps)
  auto& player = Registry::Get();
  player.Add<FpsInput>("FpsInput");
  player.Add<FpsCamera>("FpsCamera");
  player.Add<FpsPlayer>("FpsPlayer");
  player.Add<PlayerDamageHandler>("PlayerDamageHandler");
  player.Add<PainHud>("PainHud");
  player.Add<PlayerEventHandler>("PlayerEventHandler");
  player.Add<PlayerInventory>("PlayerInventory");
  player.Add<Bullet>("Bullet");
  player.Add<SurfaceIdentifier>("SurfaceIdentifier");
  player.Add<WeaponHolder>("WeaponHolder");
  player.Add<Explosion>("Explosion");
  player.Add<ThrownGrenade>("ThrownGrenade");
  player.Add<CrosshairTracker>("CrosshairTracker");
  player.Add<Autopilot>("Autopilot");
  // Lives in platform/input, yet is registered here beside Autopilot.
  player.Add<ReplayPilot>("ReplayPilot");
  RegisterFpsConsoleCommands();

  // Soldier framework (platform/ai)
  auto& soldiers = Registry::Get();
  // No Add call in this group names a base, so a soldier class that gains a registered base must
  // pass it as the widgets do and come after it.
  soldiers.Add<TeamMember>("TeamMember");
  soldiers.Add<SoldierHealth>("SoldierHealth");
  soldiers.Add<SoldierHitBox>("SoldierHitBox");
  soldiers.Add<SoldierPerception>("SoldierPerception");
  soldiers.Add<SoldierGun>("SoldierGun");
  soldiers.Add<SoldierBrain>("SoldierBrain");
  soldiers.Add<SoldierRagdoll>("SoldierRagdoll");
  soldiers.Add<SoldierAnimation>("SoldierAnimation");
  soldiers.Add<CoverPoint>("CoverPoint");
  soldiers.Add<SquadCaptain>("SquadCaptain");
  soldiers.Add<SquadMember>("SquadMember");
  soldiers.Add<DamageReceiver>("DamageReceiver");
}

}  // namespace

// Later calls return without touching the registry, so each creator of an engine may call this
// freely.
void RegisterPlatformClasses() {
  // Once per process, before any engine reads the registry; it is read-only from then on.
  [[maybe_unused]] static const bool registered = [] {
    // The language runs a local static's initializer once, even with several threads calling: the
    // others wait until it is done. If it throws, the static stays uninitialized and the next call
    // starts RegisterAll again from the beginning.
    RegisterAll();
    // The value carries no meaning; the static just needs something to be initialized with.
    return true;
  }();
}

}  // namespace outpost
