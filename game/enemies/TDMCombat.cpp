/*
 * Adds a finished team match's results to running totals in the settings store, read from the live
 * EnemySpawnerTDM at the moment of activation. The match needs its counts and its verdict set
 * before this object is enabled.
 */
#include "game/enemies/TDMCombat.h"

#include <string>

#include "game/enemies/EnemySpawnerTDM.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

void TDMCombat::OnEnable() {
  Engine& engine = GetEngine();
  const EnemySpawnerTDM* match = EnemySpawnerTDM::enemySpawnerTDM.Get(engine);
  if (!match) {
    LogLine("TDMCombat on " + GetEntity()->Path() + ": no live EnemySpawnerTDM; nothing added to the statistics");
    return;
  }
  SettingsStore& store = engine.Store();
  // Reads, adds and writes back, then logs the total as stored: 40 with an amount of 3 logs "+ 3 =
  // 43".
  auto add = [&](const char* key, int amount) {
    store.SetInt(key, store.GetInt(key) + amount);
    LogLine(std::string(key) + " + " + std::to_string(amount) + " = " + std::to_string(store.GetInt(key)));
  };
  add("TDMKills", match->points);
  add("TotalDobuleKills", match->doubleKill);  // the key's spelling is the save record's
  add("TotalTripleKills", match->tripleKill);
  add("TotalQuardoKills", match->quardoKill);
  add("TotalPentaKills", match->pentaKill);
  // At most one battle counter rises per activation, with win tested first; a match with no
  // verdict set changes none of them.
  if (match->win)
    add("TotalWin", 1);
  else if (match->lost)
    add("TotalLost", 1);
  else if (match->draw)
    add("TotalDraw", 1);
}

void TDMCombat::Reflect(ClassBuilder<TDMCombat>&) {}

}  // namespace outpost
