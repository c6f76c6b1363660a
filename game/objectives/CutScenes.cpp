/*
 * Plays one randomly drawn intro when the component starts, then hands over to the team match
 * through StartMatch. OnStart runs StagedScene, which hides the gameplay objects, waits out the
 * scene in game time, restores them and fades before the fight. Skip starts a second sequence
 * beside the staged one, which can go on running through the skip's fade until StopAllSequences
 * ends what is left.
 */
#include "game/objectives/CutScenes.h"

#include "game/core/TeamMatch.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace outpost {

namespace {
constexpr float kFadeOutSeconds = 0.5f;  // game time the opening cover shows
constexpr float kHeliSeconds = 8;        // game time of the helicopter scene
constexpr float kFadeSeconds = 1;        // game time of the fade before the fight

void Show(const Ref<Entity>& e, bool on) {
  if (e) e->SetActive(on);
}
void ShowAll(const std::vector<Ref<Entity>>& list, bool on) {
  for (const Ref<Entity>& e : list) Show(e, on);
}
}  // namespace

void CutScenes::OnStart() {
  // The waits below count game time, so a time scale left at 0 would hold the intro at its first
  // wait.
  GetEngine().GetTime().timeScale = 1;
  Show(fadeOut, true);
  // The name must match the Op registered in Reflect, letter for letter.
  Invoke("ImageDeatcivate", kFadeOutSeconds);
  StartSequence(StagedScene());
}

void CutScenes::ImageDeatcivate() { Show(fadeOut, false); }

const std::vector<Ref<Entity>>& CutScenes::Timeline(int variant) const {
  return variant == 0 ? timeline1 : variant == 1 ? timeline2 : timeline3;
}

void CutScenes::StartMatch() {
  TeamMatch& match = GetEngine().Get<TeamMatch>();
  // The check only decides whether to log; Spawning is called either way.
  if (!match.IsPresent())
    GetEngine().LogOnce("CutScenes/EnemySpawnerTDM", "CutScenes: no live EnemySpawnerTDM; the intro starts no match");
  match.Spawning();
}

Sequence CutScenes::StagedScene() {
  Random& random = GetEngine().GetRandom();
  // Range leaves out its upper bound, so variant is 0, 1 or 2 and kind is 0 or 1. The variant is
  // drawn even for the helicopter, which ignores it, so both kinds take two draws from the
  // generator.
  const int variant = random.Range(0, 3);
  const int kind = random.Range(0, 2);
  if (kind == 0) {  // soldiers arriving
    if (soldierAudio) soldierAudio->Play();
    Show(skip, true);
    ShowAll(Timeline(variant), true);
    ShowAll(objects, false);
    co_await Wait(soldierDuartion);  // game time
    ShowAll(Timeline(variant), false);
    ShowAll(objects, true);
    if (soldierAudio) soldierAudio->Stop();
    Show(skip, false);
    Show(fadeout2, true);
    co_await Wait(kFadeSeconds);  // game time
    StartMatch();
    Show(fadeout2, false);
    Show(letsgo, true);
  } else {  // the helicopter
    Show(skip, true);
    ShowAll(objects, false);
    Show(heli, true);
    co_await Wait(kHeliSeconds);  // game time
    ShowAll(objects, true);
    Show(heli, false);
    Show(skip, false);
    Show(fadeout2, true);
    co_await Wait(kFadeSeconds);  // game time
    Show(fadeout2, false);
    StartMatch();
    Show(letsgo, true);
  }
}

void CutScenes::Skip() { StartSequence(SkipSequence()); }

Sequence CutScenes::SkipSequence() {
  ShowAll(deactivateObjects, false);
  ShowAll(objects, true);
  Show(skip, false);
  Show(fadeout2, true);
  co_await Wait(kFadeSeconds);  // game time
  Show(fadeout2, false);
  // The staged scene that would have started the match is stopped below: the skip starts it.
  StartMatch();
  Show(letsgo, true);
  // Kept last because it stops this sequence too; placed before the fade wait, it would leave the
  // match unstarted.
  StopAllSequences();
}

void CutScenes::Reflect(ClassBuilder<CutScenes>& c) {
  c.Field("timeline1", &CutScenes::timeline1);
  c.Field("timeline2", &CutScenes::timeline2);
  c.Field("timeline3", &CutScenes::timeline3);
  c.Field("objects", &CutScenes::objects);
  c.Field("fadeOut", &CutScenes::fadeOut);
  c.Field("heli", &CutScenes::heli);
  c.Field("letsgo", &CutScenes::letsgo);
  c.Field("fadeout2", &CutScenes::fadeout2);
  c.Field("soldierDuartion", &CutScenes::soldierDuartion);
  c.Field("soldierAudio", &CutScenes::soldierAudio);
  c.Field("deactivateObjects", &CutScenes::deactivateObjects);
  c.Field("skip", &CutScenes::skip);
  c.Field("cutSceneSkip", &CutScenes::cutSceneSkip);
  c.Op("Skip", &CutScenes::Skip);
  c.Op("ImageDeatcivate", &CutScenes::ImageDeatcivate);
}

}  // namespace outpost
