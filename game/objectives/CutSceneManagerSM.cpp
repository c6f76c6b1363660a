#include "game/objectives/CutSceneManagerSM.h"

#include <string>

#include "game/core/UserStatsHolder.h"
#include "game/level/LevelPlacementManager.h"
#include "game/objectives/CampaignObjectives.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {

struct BossCard {
  const char* name;
  const char* description;
};
// By spawnPicker: the boss templates of a level come in this order.
constexpr BossCard kBossCards[] = {
    {"IRON HEAD",
     "He is famous boss among shooter gangsters. Your presence in town made him angry and he is coming to "
     "eliminate you."},
    {"BIG BRASS",
     "He is very powerful boss of evil gang. You made him angry by killing his friends. He is coming to take "
     "revenge from you."},
};
constexpr int kEquippedAtCutscene = 4;  // "EW": the armoury's selection goes back to the MP5

// The armoury's selection goes back to the MP5 as an intro starts or is skipped, except in a
// melee level: there "EW" holds the knife, which StartGame stores as the level starts, and a
// level the next-level button starts reads it without passing the menu.
void SelectTheMp5(Engine& engine) {
  if (UserStatsHolder::ModeOf(engine) != 2) engine.Store().SetInt("EW", kEquippedAtCutscene);
}

void Show(const Ref<Entity>& e, bool on) { ShowObject(e, on); }

}  // namespace

void CutSceneManagerSM::OnCreate() {
  Engine& engine = GetEngine();
  engine.GetTime().timeScale = 1;
  if (!instacne.IsLive(engine)) instacne.Set(this);
  if (!LPM) LPM.Reset(LevelPlacementManager::Find(engine));
  if (!LPM)
    engine.LogOnce("CutSceneManagerSM.LPM",
                   "CutSceneManagerSM: no LevelPlacementManager; no cutscene list, boss 0 is picked");
  engine.ProvideBy<CutsceneDirector>(*this, *this);
}

void CutSceneManagerSM::OnStart() {
  Engine& engine = GetEngine();
  Random& random = engine.GetRandom();
  const UserStatsHolder* holder = UserStatsHolder::Instance.Get(engine);
  levelID = (holder ? holder->selectedLevelID : 0) - 1;
  cutScenePicker = random.Range(0, 2);
  const int bossTemplates = LPM ? static_cast<int>(LPM->boss.size()) : 0;
  spawnPicker = bossTemplates > 0 ? random.Range(0, bossTemplates) : 0;
  Invoke("ImageDeatcivate", kCoverSeconds);
  NewRewards();
  // Staged scenes belong to the level lists' levels; free mode only fades in.
  const bool staged = holder && UserStatsHolder::IsLevelListMode(holder->modeID);
  bool fade = false;
  auto each = [&](const std::vector<int>& list, Sequence (CutSceneManagerSM::*scene)()) {
    for (int entry : list) {
      SelectTheMp5(engine);
      if (staged && entry == levelID) {
        staged_ = true;
        StartSequence((this->*scene)());
      } else {
        fade = true;
      }
    }
  };
  if (LPM) {
    each(LPM->rotationCutSceneId, &CutSceneManagerSM::SoldierScene);
    each(LPM->bossCutSceneId, &CutSceneManagerSM::BossScene);
    each(LPM->helicopterCutSceneId, &CutSceneManagerSM::HeliScene);
  }
  // One fade for every entry that is not this level's: they would all do the same at once.
  if (fade) StartSequence(FadeIn());
}

void CutSceneManagerSM::ImageDeatcivate() { Show(fadeOut, false); }

void CutSceneManagerSM::NewRewards() {
  SettingsStore& store = GetEngine().Store();
  if (store.GetInt("Reward1") == 1) {
    Show(reward1, true);
    Invoke("DeActivateGrenade", kRewardSeconds);
  } else if (store.GetInt("Reward2") == 1) {
    Show(reward2, true);
    Invoke("DeActivateKit", kRewardSeconds);
  }
}

void CutSceneManagerSM::DeActivateGrenade() {
  Show(reward1, false);
  GetEngine().Store().SetInt("Reward1", 0);
}

void CutSceneManagerSM::DeActivateKit() {
  Show(reward2, false);
  GetEngine().Store().SetInt("Reward2", 0);
}

void CutSceneManagerSM::BossText() {
  if (spawnPicker < 0 || spawnPicker > 1) return;  // a third boss template has no card
  const BossCard& card = kBossCards[spawnPicker];
  Show(bg, true);
  if (bossText) {
    bossText->SetText(card.name);
    bossText->GetEntity()->SetActive(true);
  }
  if (bossTextDetail) {
    bossTextDetail->SetText(card.description);
    bossTextDetail->GetEntity()->SetActive(true);
  }
}

void CutSceneManagerSM::Skip() { StartSequence(SkipSequence()); }

void CutSceneManagerSM::ShowAll(const std::vector<Ref<Entity>>& list, bool on) {
  for (auto& e : list) Show(e, on);
}

void CutSceneManagerSM::PlayRandomAudio() {
  if (audios.empty()) {
    GetEngine().LogOnce("CutSceneManagerSM.audios", "CutSceneManagerSM.audios: none; the scene ends in silence");
    return;
  }
  const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(audios.size()));
  if (AudioSource* a = audios[static_cast<size_t>(pick)].get()) a->Play();
}

Sequence CutSceneManagerSM::FadeIn() {
  Show(fadeout2, true);
  co_await Wait(kFadeSeconds);  // game time
  Show(fadeout2, false);
  AudioListener::SetVolume(GetEngine(), 1);
}

Sequence CutSceneManagerSM::NewRewardSequence() {
  SettingsStore& store = GetEngine().Store();
  if (store.GetInt("Reward1") == 1) {
    Show(reward1, true);
    co_await Wait(kRewardSeconds);  // game time
    Show(reward1, false);
    store.SetInt("Reward1", 0);
  } else if (store.GetInt("Reward2") == 1) {
    Show(reward2, true);
    co_await Wait(kRewardSeconds);  // game time
    Show(reward2, false);
    store.SetInt("Reward2", 0);
  }
}

// Shared by the three staged scenes. Stopping every sequence ends the new-reward one after its
// first step (the notice stays until the call NewRewards scheduled) and any fade still on.
void CutSceneManagerSM::SceneEnd() {
  Show(fadeout2, false);
  StartSequence(NewRewardSequence());
  StopAllSequences();
  PlayRandomAudio();
}

const std::vector<Ref<Entity>>* CutSceneManagerSM::Timeline(int variant) const {
  switch (variant) {
    case 0: return &timeline1;
    case 1: return &timeline2;
    default: return &timeline3;
  }
}

Sequence CutSceneManagerSM::SoldierScene() {
  if (soldierAuido) soldierAuido->Play();
  Show(skip, true);
  const std::vector<Ref<Entity>>& timeline = *Timeline(GetEngine().GetRandom().Range(0, 3));
  ShowAll(timeline, true);
  ShowAll(objects, false);
  co_await Wait(soldierDuration);  // game time
  ShowAll(timeline, false);
  if (soldierAuido) soldierAuido->Stop();
  ShowAll(objects, true);
  Show(cutSceneSkip, false);
  Show(fadeout2, true);
  co_await Wait(kFadeSeconds);  // game time
  SceneEnd();
}

Sequence CutSceneManagerSM::BossAlert() {
  if (siren) siren->Play();
  Show(alert, true);
  co_await Wait(kSirenSeconds);  // game time
  if (siren) siren->Stop();
}

Sequence CutSceneManagerSM::BossScene() {
  StartSequence(BossAlert());
  Show(haha, true);
  Show(cutScene, true);
  Show(skip, true);
  ShowAll(objects, false);
  // The model of the boss this level spawns, in the staging drawn.
  const int model = cutScenePicker * 2 + spawnPicker;
  if (spawnPicker >= 0 && spawnPicker <= 1 && model < static_cast<int>(bosses.size()))
    Show(bosses[static_cast<size_t>(model)], true);
  else
    GetEngine().LogOnce("CutSceneManagerSM.bosses#" + std::to_string(model),
                        "CutSceneManagerSM.bosses: no model " + std::to_string(model) + " for staging " +
                            std::to_string(cutScenePicker) + " and boss " + std::to_string(spawnPicker) +
                            " (the list has " + std::to_string(bosses.size()) + "); no boss shown");
  co_await Wait(kBossTextAfter);  // game time
  // Either staging: a scene skipped before its texts shows none (staging 1 once showed them
  // anyway, and the skip left them on screen for good).
  if (!skipped) BossText();
  float length = 0;
  if (cutScenePicker >= 0 && cutScenePicker < static_cast<int>(duration.size()))
    length = duration[static_cast<size_t>(cutScenePicker)];
  else
    GetEngine().LogOnce("CutSceneManagerSM.duration#" + std::to_string(cutScenePicker),
                        "CutSceneManagerSM.duration: no entry " + std::to_string(cutScenePicker) + " (the list has " +
                            std::to_string(duration.size()) + "); the staging lasts 0 s");
  co_await Wait(length + kBossTextSeconds);  // game time
  Show(cutScene, false);
  Show(haha, false);
  ShowAll(objects, true);
  Show(cutSceneSkip, false);
  Show(fadeout2, true);
  Show(alert, false);
  for (Text* t : {bossText.get(), bossTextDetail.get()})
    if (t) {
      t->SetText("");
      t->GetEntity()->SetActive(false);
    }
  Show(bg, false);
  co_await Wait(kFadeSeconds);  // game time
  SceneEnd();
}

Sequence CutSceneManagerSM::HeliScene() {
  ShowAll(objects, false);
  Show(heliCutScene, true);
  Show(skip, true);
  co_await Wait(kHeliSeconds);  // game time
  Show(heliCutScene, false);
  ShowAll(objects, true);
  Show(cutSceneSkip, false);
  Show(fadeout2, true);
  co_await Wait(kFadeSeconds);  // game time
  SceneEnd();
}

Sequence CutSceneManagerSM::SkipSequence() {
  SelectTheMp5(GetEngine());
  ShowAll(Objects, false);
  skipped = true;
  ShowAll(objects, true);
  Show(skip, false);
  Show(fadeout2, true);
  co_await Wait(kFadeSeconds);  // game time
  Show(fadeout2, false);
  NewRewards();
  StopAllSequences();  // the staged scene and the siren
  PlayRandomAudio();
}

void CutSceneManagerSM::Reflect(ClassBuilder<CutSceneManagerSM>& c) {
  c.Field("LPM", &CutSceneManagerSM::LPM);
  c.Field("timeline1", &CutSceneManagerSM::timeline1);
  c.Field("timeline2", &CutSceneManagerSM::timeline2);
  c.Field("timeline3", &CutSceneManagerSM::timeline3);
  c.Field("objects", &CutSceneManagerSM::objects);
  c.Field("fadeOut", &CutSceneManagerSM::fadeOut);
  c.Field("fadeout2", &CutSceneManagerSM::fadeout2);
  c.Field("bossText", &CutSceneManagerSM::bossText);
  c.Field("bossTextDetail", &CutSceneManagerSM::bossTextDetail);
  c.Field("bg", &CutSceneManagerSM::bg);
  c.Field("heliCutScene", &CutSceneManagerSM::heliCutScene);
  c.Field("cutScene", &CutSceneManagerSM::cutScene);
  c.Field("player", &CutSceneManagerSM::player);
  c.Field("bosses", &CutSceneManagerSM::bosses);
  c.Field("duration", &CutSceneManagerSM::duration);
  c.Field("soldierDuration", &CutSceneManagerSM::soldierDuration);
  c.Field("id", &CutSceneManagerSM::id);
  c.State("spawnPicker", &CutSceneManagerSM::spawnPicker);
  c.State("cutScenePicker", &CutSceneManagerSM::cutScenePicker);
  c.Field("audios", &CutSceneManagerSM::audios);
  c.Field("bossAudio", &CutSceneManagerSM::bossAudio);
  c.Field("soldierAuido", &CutSceneManagerSM::soldierAuido);
  c.Field("haha", &CutSceneManagerSM::haha);
  c.Field("reward1", &CutSceneManagerSM::reward1);
  c.Field("reward2", &CutSceneManagerSM::reward2);
  c.State("levelID", &CutSceneManagerSM::levelID);
  c.Field("skip", &CutSceneManagerSM::skip);
  c.Field("cutSceneSkip", &CutSceneManagerSM::cutSceneSkip);
  c.Field("Objects", &CutSceneManagerSM::Objects);
  c.Field("alert", &CutSceneManagerSM::alert);
  c.Field("bossComingText", &CutSceneManagerSM::bossComingText);
  c.Field("siren", &CutSceneManagerSM::siren);
  c.State("skipped", &CutSceneManagerSM::skipped);
  c.Op("Skip", &CutSceneManagerSM::Skip);
  c.Op("ImageDeatcivate", &CutSceneManagerSM::ImageDeatcivate);
  c.Op("NewRewards", &CutSceneManagerSM::NewRewards);
  c.Op("DeActivateGrenade", &CutSceneManagerSM::DeActivateGrenade);
  c.Op("DeActivateKit", &CutSceneManagerSM::DeActivateKit);
  c.Op("BossText", &CutSceneManagerSM::BossText);
}

}  // namespace outpost
