/*
 * Fills a fixed set of screen rows from the replay files on disk and answers the buttons of those
 * rows. Refresh lists the folder into files_, and that list is what turns a row number back into a
 * path, so Watch and Delete act on the files as last listed. Both get their path from PathOf,
 * which returns an empty one for a row without a file, and both answer through the message label.
 */
#include "game/frontend/ReplayList.h"

#include <filesystem>

#include "game/core/ReplayFile.h"
#include "game/core/ReplayRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {

const char* const kModeNames[] = {"CAMPAIGN", "TEAM BATTLE", "MELEE", "DEATHMATCH", "FREE MODE"};

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// "2026-01-01 12:00:00  CAMPAIGN  ENV 1  LEVEL 3  COMPLETE  4 KILLS"
std::string Caption(const Replay& r) {
  // Modes 0 and 2 are numbered by level. The others show the match, counted from 0 in the replay
  // and from 1 on screen: tdm 0 reads "MATCH 1".
  const bool levels = r.mode == 0 || r.mode == 2;
  // A mode outside 0..4 shows as "?" instead of indexing past kModeNames.
  std::string text = r.recorded.substr(0, 16) + "  " + (r.mode >= 0 && r.mode <= 4 ? kModeNames[r.mode] : "?") +
                     "  ENV " + std::to_string(r.env) + "  " +
                     (levels ? "LEVEL " + std::to_string(r.level) : "MATCH " + std::to_string(r.tdm + 1));
  if (!r.result.empty()) text += "  " + Upper(r.result) + "  " + std::to_string(r.kills) + " KILLS";
  return text;
}

}  // namespace

void ReplayList::OnEnable() { Refresh(); }

void ReplayList::Refresh() {
  Engine& engine = GetEngine();
  const std::string folder = ReplayFolder(engine);
  files_ = ListReplays(folder);
  // Keeps file index and row index the same: with 10 rows and 12 files the last 2 are dropped, so
  // PathOf cannot name a replay that has no row.
  if (files_.size() > rows.size()) files_.resize(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    Entity* row = rows[i].get();
    if (!row) {
      engine.LogOnce("ReplayList.rows/" + std::to_string(i), "ReplayList.rows: row " + std::to_string(i) + " is empty");
      continue;
    }
    row->SetActive(i < files_.size());
    if (i >= files_.size()) continue;
    Replay r;
    std::string error;
    std::string caption;
    // A file that cannot be read still keeps its row, under its file name, so it can be deleted;
    // only its watch button is turned off.
    bool playable = ReadReplay(folder + "/" + files_[i], r, error);
    if (playable) {
      caption = Caption(r);
      if (BuildMismatch(r, BuildOf(engine))) {
        caption += "  (OTHER BUILD)";
        playable = false;
      }
    } else {
      caption = files_[i] + "  (DAMAGED)";
    }
    // captions and watchButtons may be shorter than rows or have empty entries.
    if (i < captions.size() && captions[i]) captions[i]->SetText(caption);
    if (i < watchButtons.size() && watchButtons[i]) watchButtons[i]->interactable = playable;
  }
  if (Entity* note = emptyNote.get()) note->SetActive(files_.empty());
}

std::string ReplayList::PathOf(int row, const char* op) {
  if (row < 0 || static_cast<size_t>(row) >= files_.size()) {
    LogLine(std::string("ReplayList.") + op + ": no replay in row " + std::to_string(row) + " (" +
            std::to_string(files_.size()) + " listed)");
    return {};
  }
  return ReplayFolder(GetEngine()) + "/" + files_[static_cast<size_t>(row)];
}

void ReplayList::Watch(int row) {
  const std::string path = PathOf(row, "Watch");
  if (path.empty()) return;
  // This stands as the answer when no viewer is set, since && then skips the call.
  std::string why = "replays are watched in the window build";
  const ReplayViewer& viewer = GetEngine().Get<ReplayViewer>();
  const bool started = viewer.watch && viewer.watch(path, why);
  LogLine(started ? "ReplayList: watching " + path : "ReplayList: cannot watch " + path + ": " + why);
  if (Text* m = message.get()) m->SetText(started ? "The replay opens in its own window." : "Cannot watch: " + why);
}

void ReplayList::Delete(int row) {
  const std::string path = PathOf(row, "Delete");
  if (path.empty()) return;
  std::error_code ec;
  // With an error_code this does not throw. A file already gone also returns false but leaves ec
  // clear, hence the test of ec in the log line.
  const bool removed = std::filesystem::remove(path, ec);
  if (!removed) LogLine("ReplayList: cannot delete " + path + (ec ? ": " + ec.message() : std::string()));
  if (Text* m = message.get()) m->SetText(removed ? "Replay deleted." : "The replay could not be deleted.");
  // Runs after a failed deletion too, so a file that had already gone leaves the list.
  Refresh();
}

void ReplayList::Reflect(ClassBuilder<ReplayList>& c) {
  c.Field("rows", &ReplayList::rows);
  c.Field("captions", &ReplayList::captions);
  c.Field("watchButtons", &ReplayList::watchButtons);
  c.Field("emptyNote", &ReplayList::emptyNote);
  c.Field("message", &ReplayList::message);
  c.Op("Watch", &ReplayList::Watch);
  c.Op("Delete", &ReplayList::Delete);
  c.Op("Refresh", &ReplayList::Refresh);
}

}  // namespace outpost
