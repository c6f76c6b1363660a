#pragma once
// A local stand-in for a rewarded-video and banner ad network. It behaves like a network in
// real time: a video becomes ready `loadDelaySeconds` after it is requested; showing it
// reports its impression `impressionDelaySeconds` later (that is when the rewarder is called
// back) and it closes `videoSeconds` after it began, which requests the next one. While fill
// is off (console: `ads ready off`) requests never complete, so no video is ever ready.
// Two banners, small and big, are shown and hidden on request.
//
// One live service: a copy in a reloaded scene removes itself while the first is live. A
// root object carrying the service survives scene loads.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class Engine;

// Whether the simulated network has videos to give, per engine (the console's
// `ads ready on|off`): engine.Get<AdsNetwork>().
struct AdsNetwork {
  bool fill = true;
};

class AdsService : public Component {
 public:
  void OnCreate() override;
  void OnUpdate() override;

  float loadDelaySeconds = 2;         // real seconds from a request to a ready video
  float impressionDelaySeconds = 0.5f;  // real seconds from showing to the impression report
  float videoSeconds = 5;             // real seconds from showing to closing
  Ref<Entity> loadedIndicator;        // shown while a video is ready; hidden when one is asked for
  Ref<Entity> smallBanner;            // drawn while the small banner shows (optional)
  Ref<Entity> bigBanner;              // drawn while the big banner shows (optional)

  // State the console and tests read.
  bool videoReady = false;
  bool loading = false;
  bool showing = false;
  int impressions = 0;
  bool smallBannerCreated = false, smallBannerShown = false;
  bool bigBannerCreated = false, bigBannerShown = false;

  static constexpr ClassInstance<AdsService> Instance{};

  // The live service; when there is none, one is started on a new root object of the active
  // scene (it survives scene loads from then on).
  static AdsService& Ensure(Engine& engine);

  // Shows a video for `rewarder` when one is ready and returns true; `onReward` runs at the
  // impression report, only if the rewarder still exists then. With no video ready it asks
  // for one to be loaded and returns false. Either way the loaded indicator is hidden.
  bool ShowRewardedVideo(Component* rewarder, std::function<void()> onReward);
  // Asks for a video unless one is ready or on its way.
  void RequestVideo();

  // Showing a banner that was never created creates and loads it; showing a shown one hides
  // it and shows it again.
  void ShowSmallBanner();
  void HideSmallBanner();
  void ShowBigBanner();
  void HideBigBanner();

  // Whether `engine`'s simulated network has videos to give (the console's
  // `ads ready on|off`). Turning it on makes the live service request a video.
  static void SetFill(Engine& engine, bool available);
  static bool Fill(const Engine& engine);

  // `ads ready on|off` (fill on or off) and `get ads` (the live service's state).
  static void RegisterConsoleCommands();

  static void Reflect(ClassBuilder<AdsService>& c);

 private:
  void Refill();
  void ShowIndicator(bool on);
  double Now() const;
  double loadDue_ = 0;
  double impressionDue_ = 0;
  double closeDue_ = 0;
  bool impressionPending_ = false;
  std::weak_ptr<Component> rewarder_;
  std::function<void()> onReward_;
};

}  // namespace outpost
