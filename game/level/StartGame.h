#pragma once
// The level bootstrap: when a level scene opens it decides which set of objects comes alive
// for the chosen mode (the single-player set or the team-match set), hides what the mode
// does not use, writes the team deathmatch settings from the match type, fixes the damage of
// the player's bullets by mode and match type, and runs the short start sequence (fade, and
// for team matches a loading screen and a 3-2-1 countdown before the sides are spawned).
#include <optional>
#include <string>
#include <vector>

#include "game/core/LevelSession.h"
#include "platform/core/Registry.h"

namespace outpost {

class Explosion;

class TeamMatch;
class Bullet;

class StartGame : public Component, public LevelSession {
 public:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;

  int modeID = 0;  // the selection's mode, copied whenever enabled (state)
  int TdmId = 0;   // the selection's match type, copied at the same moment (state)
  Ref<Entity> fadeOut;                        // full-screen fade, hidden 0.5 s after the start
  Ref<Entity> LPM;                            // carries the LevelPlacementManager; off in team matches
  Ref<Entity> crosshair;                      // shown 0.5 s after the start
  Ref<Entity> leveltext;                      // the level caption; hidden in free mode
  std::vector<Ref<Entity>> singlePlayer;      // modes 0, 2, 4; [0] carries the LevelPlacementManager
  std::vector<Ref<Entity>> multiPlayer;       // modes 1, 3
  std::vector<Ref<Entity>> deActivateObjets;  // hidden at every start
  Ref<Entity> explosives;                     // hidden in team matches
  Ref<Entity> grenades;                       // grenade controls; hidden in team matches
  Ref<Entity> Centuryspawner;                 // object of the team-match spawner (EnemySpawnerTDM)
  // Damage units per hit of the player's bullets, by match type 0, 1, 2: team matches and
  // melee levels (S), campaign levels and free mode (M).
  float SRokieDamege = 0.5f, SExpertDamege = 0.5f, SLethalDamege = 0.5f;
  float MRokieDamege = 2.0f, MExpertDamege = 2.0f, MLethalDamege = 2.0f;
  // Damage units of each blade strike in melee levels, whatever the weapon's own record says.
  float meleeStrikeDamage = 0.5f;
  // The soldiers' gun damage in melee levels, as a share of their own: a knife fighter has
  // to cross open ground to them.
  float meleeSoldierGunScale = 1;
  Ref<Entity> LoadingMulti;                   // loading screen before a team match
  Ref<Entity> ThreeTwoOneAnimation;           // the 3-2-1 countdown

  // The live bootstrap; the player's bullets read the damage values through it.
  static constexpr ClassInstance<StartGame> instance{};

  void GameStarter();
  void DeActivateObject();
  void ImageDeatcivate();
  void Next();

  // Damage of a bullet for a mode and match type; nothing when the bullet keeps its own.
  std::optional<float> BulletDamage(int mode, int matchType) const;
  // Every player bullet when it first becomes active: the damage of the table (as its default
  // too, so it holds for every hit). The hit rules come with the weapon switcher.
  void ApplyBulletDamage(Bullet& bullet);
  static void SetTableDamage(Bullet& bullet, float damage);

  // Team deathmatch settings by match type: target score, minutes, seconds.
  struct MatchSettings {
    int target;
    int totalTime;
    float gameTime;
  };
  static std::optional<MatchSettings> MatchSettingsFor(int matchType);

  // The scene can give a level of `mode` when it has the mode's set of objects, a player and
  // the control shell (the way out). Read from the configured fields, before the scene runs.
  std::string WhyNoLevel(const Scene& scene, int mode) const override;

  static void Reflect(ClassBuilder<StartGame>& c);

 private:
  // A big blast is heard through the control shell and slows the game for a moment.
  void AfterExplosion(const Explosion& blast);
  Sequence StartUp();
  TeamMatch* TeamSpawner() const;
};

}  // namespace outpost
