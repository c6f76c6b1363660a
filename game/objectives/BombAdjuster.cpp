/*
 * Runs one bomb site from the player's entry to the planted bomb. Trigger events only switch the
 * controls; the first button press starts the Plant sequence, which drives the bar and ends in
 * Planted. There the results are shown and the site switches itself off, which makes OnDisable
 * destroy it. Sites of a two-bomb level share the count in LevelHandler's bombCounter, while each
 * works out for itself in OnStart how many plantings open the detonation zone.
 */
#include "game/objectives/BombAdjuster.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/audio/GamePlaySoundHandler.h"
#include "game/level/LevelHandler.h"
#include "game/level/LevelPlacementManager.h"
#include "game/objectives/BombIconHolderScript.h"
#include "game/objectives/CampaignObjectives.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr const char* kWho = "BombAdjuster";
bool IsPlayer(Collider& c) { return c.GetEntity() && c.GetEntity()->CompareTag("Player"); }
}  // namespace

void BombAdjuster::OnCreate() {
  if (HideOutsideCampaign(*this, kWho)) return;
  if (Entity* holder = GetEngine().Objects().FindWithTag("BombHolder"))
    bombIconHolder.Reset(holder->GetComponent<BombIconHolderScript>());
  if (!bombIconHolder)
    GetEngine().LogOnce("BombAdjuster.bombIconHolder", "BombAdjuster: no BombIconHolderScript tagged \"BombHolder\"; "
                                                       "no bomb icon is hidden when a bomb is planted");
}

void BombAdjuster::OnStart() { CheckLayout(); }

// The layout's sites against the level's bomb count: a two-bomb level whose layout holds one
// site would never open its detonation zone, so the zone opens once the sites there are
// planted, and the mismatch is said once.
void BombAdjuster::CheckLayout() {
  // Looks for the object that holds all the sites: the configured handler's, else a LevelHandler
  // among the parents, else the direct parent, else the site itself. `layout` is therefore never
  // null below.
  Entity* layout = levelHandler ? levelHandler->GetEntity() : nullptr;
  if (!layout)
    if (auto* handler = GetEntity()->GetComponentInParent<LevelHandler>()) layout = handler->GetEntity();
  if (!layout) layout = GetEntity()->Parent() ? GetEntity()->Parent() : GetEntity();
  std::vector<BombAdjuster*> sites;
  layout->GetComponentsInChildren(sites, true);
  int multi = 0;
  for (BombAdjuster* s : sites) multi += s->isMultiBomb ? 1 : 0;
  if (isMultiBomb && !levelHandler)
    GetEngine().LogOnce("BombAdjuster.levelHandler/" + GetEntity()->Path(),
                        "BombAdjuster.levelHandler: " + GetEntity()->Path() +
                            " is a two-bomb site without a LevelHandler; it opens the detonation zone alone");
  // One flagged site gives 1, two give 2, and three still give 2. Only flagged sites with a
  // LevelHandler use the value, in Planted.
  sitesToPlant_ = std::clamp(multi, 1, 2);
  LevelPlacementManager* lpm = LevelPlacementManager::Find(GetEngine());
  if (!lpm) return;
  const int bombs = lpm->TableAt(lpm->bombInLevel, "bombInLevel", 0);
  // Counts flagged and unflagged sites alike, unlike `multi`. A table value of 2 with one site
  // found is logged; more sites than bombs pass silently.
  const int sitesHere = static_cast<int>(sites.size());
  if (bombs > sitesHere)
    GetEngine().LogOnce("BombAdjuster.sites/" + layout->Path(),
                        "BombAdjuster: LevelPlacementManager.bombInLevel is " + std::to_string(bombs) + " for level " +
                            std::to_string(lpm->LevelNumber()) + " but " + layout->Path() + " holds " +
                            std::to_string(sitesHere) + " bomb site" + (sitesHere == 1 ? "" : "s") +
                            "; the detonation zone opens once " + (sitesHere == 1 ? "it is" : "they are") +
                            " planted");
}

void BombAdjuster::OnDisable() {
  // A bomb site that is switched off is gone for good (its planting with it).
  Entity* self = GetEntity();
  // Acts only when the object itself is off in the hierarchy, so disabling just this component
  // keeps the site. The pending check avoids asking for a second destroy when one is already under
  // way.
  if (self && !self->ActiveInHierarchy() && !self->IsPendingDestroy()) GetEngine().Objects().Destroy(self);
}

void BombAdjuster::OnTriggerEnter(Collider& other) {
  if (IsPlayer(other)) ShowObject(level_UI, true);
}

void BombAdjuster::OnTriggerExit(Collider& other) {
  if (IsPlayer(other)) ShowObject(level_UI, false);
}

void BombAdjuster::OnButtonDown() {
  isButtonPress = true;
  isTap = true;
  if (auto* sounds = LevelSounds(GetEngine(), kWho)) sounds->PlayPlantingSound();
  // planting_ is not cleared again, so later presses only replay the sound. A second Plant
  // sequence would reach Planted as well and could raise bombCounter twice for one bomb.
  if (!planting_) {
    planting_ = true;
    StartSequence(Plant());
  }
}

void BombAdjuster::OnButtonUp() {
  if (auto* sounds = LevelSounds(GetEngine(), kWho)) sounds->StopPlantingSound();
}

Sequence BombAdjuster::Plant() {
  const double pressed = GetEngine().GetTime().time;
  const double due = pressed + kPlantSeconds;
  co_await Wait(kFirstStep);  // game time: the bar's first move
  if (btext) btext->SetText("Run to safe spot with green arrow");
  Image* frame = nullptr;
  if (bombPlacingBar && bombPlacingBar->GetEntity()->Parent())
    frame = bombPlacingBar->GetEntity()->Parent()->GetComponent<Image>();
  if (frame) frame->SetEnabled(true);
  // The bar speeds up as it fills: the square of the time since its first move.
  for (;;) {
    const double now = GetEngine().GetTime().time;
    // The small tolerance lets a frame that lands a rounding error short of the due time count as
    // due, instead of costing one more frame.
    if (now + 1e-7 >= due) break;
    // Runs from 0 at the first move to 1 at the end. At 1.225 s after the press it is (1.225 -
    // 0.15) / 2.15 = 0.5, so the bar stands at a quarter.
    const double u = (now - pressed - kFirstStep) / (kPlantSeconds - kFirstStep);
    if (bombPlacingBar) bombPlacingBar->SetFillAmount(static_cast<float>(std::clamp(u * u, 0.0, 1.0)));
    co_await NextFrame{};
  }
  // The loop leaves without drawing a last value, so the full bar is set here.
  if (bombPlacingBar) bombPlacingBar->SetFillAmount(1);
  Planted();
}

void BombAdjuster::Planted() {
  ShowObject(bomb, true);
  if (auto* sounds = LevelSounds(GetEngine(), kWho)) sounds->StopPlantingSound();
  ShowObject(enemiesOnBombPlant, true);
  BombIconHolderScript* icons = bombIconHolder.get();
  if (isMultiBomb && levelHandler) {
    // With two flagged sites, the first planting makes the counter 1 and hides icon 0; the second
    // makes it 2, opens the zone and hides icon 1. A lone flagged site has sitesToPlant_ at 1 and
    // does all of this at once.
    const int planted = ++levelHandler->bombCounter;
    const bool all = planted >= sitesToPlant_;
    if (all) ShowObject(bombTriggerObject, true);
    // The first bomb's icon goes with the first bomb, the last one's with the last.
    if (icons) icons->HideIcon(0);
    if (icons && all) icons->HideIcon(1);
  } else {
    // A flagged site without a LevelHandler also comes here: with no shared counter it cannot wait
    // for the other site. Icon 1 is the one shown when the level has a single bomb.
    ShowObject(bombTriggerObject, true);
    if (icons) icons->HideIcon(1);
  }
  // Hidden here because the site is about to go and cannot count on seeing the player's exit.
  ShowObject(level_UI, false);
  // Stays last, because switching the object off leads to OnDisable, which destroys it.
  GetEntity()->SetActive(false);
}

void BombAdjuster::Reflect(ClassBuilder<BombAdjuster>& c) {
  c.Field("level_UI", &BombAdjuster::level_UI);
  c.State("isButtonPress", &BombAdjuster::isButtonPress);
  c.State("isTap", &BombAdjuster::isTap);
  c.Field("bombPlacingBar", &BombAdjuster::bombPlacingBar);
  c.Field("bomb", &BombAdjuster::bomb);
  c.Field("bombTriggerObject", &BombAdjuster::bombTriggerObject);
  c.Field("enemiesOnBombPlant", &BombAdjuster::enemiesOnBombPlant);
  c.Field("isMultiBomb", &BombAdjuster::isMultiBomb);
  c.Field("levelHandler", &BombAdjuster::levelHandler);
  c.State("bombIconHolder", &BombAdjuster::bombIconHolder);
  c.Field("btext", &BombAdjuster::btext);
  c.Op("OnButtonDown", &BombAdjuster::OnButtonDown);
  c.Op("OnButtonUp", &BombAdjuster::OnButtonUp);
}

}  // namespace outpost
