/*
 * Simulates an ad cycle with due times on the real-time clock. RequestVideo sets the load time,
 * OnUpdate turns it into a ready video, and ShowRewardedVideo uses that video up and sets the
 * impression and close times. OnUpdate then runs the reward and, on closing, requests the next
 * video. The fill flag lives on the engine rather than on the component, and gates only the step
 * from loading to ready.
 */
#include "platform/services/AdsService.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace outpost {

void AdsService::SetFill(Engine& engine, bool available) {
  // Stored before the search for a live service, so the setting also holds for a service created
  // later.
  engine.Get<AdsNetwork>().fill = available;
  AdsService* live = Instance.Get(engine);
  if (!live) return;
  if (available) {
    live->Refill();
  } else if (live->videoReady) {
    // A video already loaded is withdrawn too: the request stays open until fill returns.
    live->videoReady = false;
    // While this is set, RequestVideo returns early; Refill clears it to start a new request.
    live->loading = true;
    live->ShowIndicator(false);
  }
}

bool AdsService::Fill(const Engine& engine) {
  const AdsNetwork* network = engine.Find<AdsNetwork>();
  // An engine with no AdsNetwork yet counts as having fill, which matches the struct's default.
  return !network || network->fill;
}

AdsService& AdsService::Ensure(Engine& engine) {
  if (!Instance.IsLive(engine)) engine.Objects().CreateEntity("AdsService")->AddComponent<AdsService>();
  // Relies on the new component having registered itself as the Instance, which OnCreate does.
  return *Instance.Get(engine);
}

double AdsService::Now() const { return GetEngine().GetTime().realtimeSinceStartup; }

void AdsService::OnCreate() {
  // A duplicate leaves before Instance.Set and RequestVideo, so the live service keeps its place
  // and its timers.
  if (AdsService* live = Instance.Get(GetEngine()); live && live != this) {
    GetEngine().Objects().Destroy(GetEntity());
    return;
  }
  Instance.Set(this);
  if (!GetEntity()->Parent()) GetEngine().Objects().DontDestroyOnLoad(GetEntity());
  ShowIndicator(false);
  RequestVideo();
}

void AdsService::Refill() {
  if (!videoReady && !showing) {
    // Clearing the flag lets RequestVideo restart the delay, even for a request already open: fill
    // turned on at second 10 with a 2 second delay gives a video at 12.
    loading = false;
    RequestVideo();
  }
}

void AdsService::RequestVideo() {
  if (videoReady || loading) return;
  loading = true;
  loadDue_ = Now() + loadDelaySeconds;
}

void AdsService::OnUpdate() {
  double now = Now();
  // With fill off a request stays open and never completes.
  if (loading && Fill(GetEngine()) && now >= loadDue_) {
    loading = false;
    videoReady = true;
    ShowIndicator(true);
  }
  if (showing && impressionPending_ && now >= impressionDue_) {
    impressionPending_ = false;
    ++impressions;
    // The callback and rewarder are taken out of the members before the call, so nothing is left
    // pending while reward() runs, and the locked pointer keeps the rewarder alive through it. A
    // rewarder that is gone, or was null from the start, loses the reward, but the impression
    // still counts.
    auto rewarder = rewarder_.lock();
    auto reward = std::move(onReward_);
    onReward_ = nullptr;
    rewarder_.reset();
    if (rewarder && rewarder->IsAlive() && reward) reward();
  }
  // Tested after the impression, so a long frame that passes both times still gives the reward
  // before closing.
  if (showing && now >= closeDue_) {
    showing = false;
    RequestVideo();
  }
}

bool AdsService::ShowRewardedVideo(Component* rewarder, std::function<void()> onReward) {
  ShowIndicator(false);
  if (!videoReady || showing) {
    LogLine("AdsService: no rewarded video is ready; loading one");
    RequestVideo();
    return false;
  }
  videoReady = false;
  showing = true;
  impressionPending_ = true;
  double now = Now();
  impressionDue_ = now + impressionDelaySeconds;
  // The video may not close before its impression, because OnUpdate reports one only while
  // showing: with videoSeconds 0.2 and an impression delay of 0.5 it closes at 0.5.
  closeDue_ = now + std::max(videoSeconds, impressionDelaySeconds);
  rewarder_.reset();
  if (rewarder) rewarder_ = rewarder->weak_from_this();
  onReward_ = std::move(onReward);
  return true;
}

void AdsService::ShowIndicator(bool on) {
  if (Entity* e = loadedIndicator.get()) e->SetActive(on);
}

void AdsService::ShowSmallBanner() {
  smallBannerCreated = true;
  // The flags record the request even when no banner entity is assigned.
  smallBannerShown = true;
  if (Entity* e = smallBanner.get()) {
    e->SetActive(false);
    e->SetActive(true);
  }
}

void AdsService::HideSmallBanner() {
  smallBannerShown = false;
  if (Entity* e = smallBanner.get()) e->SetActive(false);
}

void AdsService::ShowBigBanner() {
  bigBannerCreated = true;
  bigBannerShown = true;
  if (Entity* e = bigBanner.get()) {
    e->SetActive(false);
    e->SetActive(true);
  }
}

void AdsService::HideBigBanner() {
  bigBannerShown = false;
  if (Entity* e = bigBanner.get()) e->SetActive(false);
}

void AdsService::Reflect(ClassBuilder<AdsService>& c) {
  c.Field("loadDelaySeconds", &AdsService::loadDelaySeconds);
  c.Field("impressionDelaySeconds", &AdsService::impressionDelaySeconds);
  c.Field("videoSeconds", &AdsService::videoSeconds);
  c.Field("loadedIndicator", &AdsService::loadedIndicator);
  c.Field("smallBanner", &AdsService::smallBanner);
  c.Field("bigBanner", &AdsService::bigBanner);
  c.State("videoReady", &AdsService::videoReady);
  c.State("loading", &AdsService::loading);
  c.State("showing", &AdsService::showing);
  c.State("impressions", &AdsService::impressions);
  c.State("smallBannerShown", &AdsService::smallBannerShown);
  c.State("bigBannerShown", &AdsService::bigBannerShown);
  c.Op("RequestVideo", &AdsService::RequestVideo);
  c.Op("ShowSmallBanner", &AdsService::ShowSmallBanner);
  c.Op("HideSmallBanner", &AdsService::HideSmallBanner);
  c.Op("ShowBigBanner", &AdsService::ShowBigBanner);
  c.Op("HideBigBanner", &AdsService::HideBigBanner);
}

}  // namespace outpost
