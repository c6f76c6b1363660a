#pragma once
// The statistics screen: the fourteen lifetime counters of the settings store, read each
// time the screen is shown.
#include "platform/core/Registry.h"

namespace outpost {

class Text;

class CombatStats : public Component {
 public:
  void OnEnable() override;

  Ref<Text> totalKillText;     // "TotalKill"
  Ref<Text> bossKillText;      // "BossKill"
  Ref<Text> headshotText;      // "Headshot"
  Ref<Text> battlesText;       // "TotalBattles"
  Ref<Text> winText;           // "TotalWin"
  Ref<Text> lostText;          // "TotalLost"
  Ref<Text> drawText;          // "TotalDraw"
  Ref<Text> killsText;         // "TDMKills"
  Ref<Text> deathText;         // "TotalDeath"
  Ref<Text> dobuleKillsText;   // "TotalDobuleKills" (key and name spelled as saved)
  Ref<Text> tripleKillsText;   // "TotalTripleKills"
  Ref<Text> quardoKillsText;   // "TotalQuardoKills"
  Ref<Text> pentaKillsText;    // "TotalPentaKills"
  Ref<Text> headshotsText;     // "TDMHeadshots"

  int totalKills = 0, bossKills = 0, headshot = 0, battles = 0, win = 0, lost = 0, draw = 0, kills = 0, death = 0,
      dobuleKills = 0, tripleKills = 0, quardoKills = 0, pentaKills = 0, headshots = 0;

  static void Reflect(ClassBuilder<CombatStats>& c);
};

}  // namespace outpost
