/*
 * Copies saved counters from the settings store into member values and labels on activation.
 * Nothing here refreshes them while the screen stays open, so a later change shows at the next
 * activation. The screen only reads; TDMCombat is one writer of these totals.
 */
#include "game/frontend/CombatStats.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace outpost {

void CombatStats::OnEnable() {
  SettingsStore& store = GetEngine().Store();
  // The value is taken by reference so that each call fills its own member. It is stored even when
  // its label is unset; only the drawing is skipped.
  auto show = [&](const char* key, int& value, const Ref<Text>& label) {
    value = store.GetInt(key);
    if (label) label->SetText(std::to_string(value));
  };
  show("TotalKill", totalKills, totalKillText);
  show("BossKill", bossKills, bossKillText);
  // Not to be confused with "TDMHeadshots" below: this key fills headshot, that one fills
  // headshots.
  show("Headshot", headshot, headshotText);
  show("TotalBattles", battles, battlesText);
  // TDMCombat raises one of these three at most per activation, according to the match's verdict.
  show("TotalWin", win, winText);
  show("TotalLost", lost, lostText);
  show("TotalDraw", draw, drawText);
  show("TDMKills", kills, killsText);
  show("TotalDeath", death, deathText);
  // The spelling must stay the same as in TDMCombat; a corrected key here would read another entry
  // and no longer show the saved total.
  show("TotalDobuleKills", dobuleKills, dobuleKillsText);
  show("TotalTripleKills", tripleKills, tripleKillsText);
  show("TotalQuardoKills", quardoKills, quardoKillsText);
  show("TotalPentaKills", pentaKills, pentaKillsText);
  show("TDMHeadshots", headshots, headshotsText);
}

void CombatStats::Reflect(ClassBuilder<CombatStats>& c) {
  c.Field("totalKillText", &CombatStats::totalKillText);
  c.Field("bossKillText", &CombatStats::bossKillText);
  c.Field("headshotText", &CombatStats::headshotText);
  c.Field("battlesText", &CombatStats::battlesText);
  c.Field("winText", &CombatStats::winText);
  c.Field("lostText", &CombatStats::lostText);
  c.Field("drawText", &CombatStats::drawText);
  c.Field("killsText", &CombatStats::killsText);
  c.Field("deathText", &CombatStats::deathText);
  c.Field("dobuleKillsText", &CombatStats::dobuleKillsText);
  c.Field("tripleKillsText", &CombatStats::tripleKillsText);
  c.Field("quardoKillsText", &CombatStats::quardoKillsText);
  c.Field("pentaKillsText", &CombatStats::pentaKillsText);
  c.Field("headshotsText", &CombatStats::headshotsText);
  // The numbers are registered as state, apart from the label fields above, since each activation
  // overwrites them from the store.
  c.State("totalKills", &CombatStats::totalKills);
  c.State("bossKills", &CombatStats::bossKills);
  c.State("headshot", &CombatStats::headshot);
  c.State("battles", &CombatStats::battles);
  c.State("win", &CombatStats::win);
  c.State("lost", &CombatStats::lost);
  c.State("draw", &CombatStats::draw);
  c.State("kills", &CombatStats::kills);
  c.State("death", &CombatStats::death);
  c.State("dobuleKills", &CombatStats::dobuleKills);
  c.State("tripleKills", &CombatStats::tripleKills);
  c.State("quardoKills", &CombatStats::quardoKills);
  c.State("pentaKills", &CombatStats::pentaKills);
  c.State("headshots", &CombatStats::headshots);
}

}  // namespace outpost
