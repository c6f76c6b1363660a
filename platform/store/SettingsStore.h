#pragma once
// The persistent key-value settings store: int, float and string values kept apart under
// the same key names. Reads come from memory; writes are kept in memory at once and
// committed to SQLite (WAL) in one transaction by Commit(), which the engine calls at the
// end of every frame and on exit. A crash therefore loses at most the frame in progress
// and never leaves a damaged file.
//
// Recovery: at every clean open the file is checked and a last good copy is written beside
// it. A damaged or unreadable file is never overwritten: it is renamed aside, the last good
// copy is restored, and RecoveryMessage() says what happened. A file that would open
// read-only (its header says so) counts as damaged; a save in a folder, or a file, that
// cannot be written is shown read-only. A commit that fails keeps its writes queued and is
// retried; SavingProblem() says so meanwhile. docs/save-format.md has the file names, the
// schema, the log's bounds and every message. One thread uses a store.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace outpost {

class SettingsStore {
 public:
  // A store that lives in memory only (tests, and the fallback when no file can be opened).
  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens or creates the save in `folder` (created when missing). Never throws; on failure
  // to open any file the store works in memory and RecoveryMessage() says so.
  static std::unique_ptr<SettingsStore> Open(const std::string& folder);

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  std::optional<int> FindInt(std::string_view key) const;
  std::optional<float> FindFloat(std::string_view key) const;
  std::optional<std::string> FindString(std::string_view key) const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // Every value in memory, sorted by key and then type (int, float, string): a replay keeps the
  // save as its level began and puts it back before the level is played again.
  struct Entry {
    std::string key;
    std::variant<int, float, std::string> value;
  };
  std::vector<Entry> Entries() const;

  // Adds `amount` (negative: takes it) to the int under `key` (0 when missing), held within
  // lo..hi, writes it and returns it. A sum outside the range, or a stored value already
  // outside it, stays at the nearer end; the first time this happens to a key the log says
  // so, naming `who`. Counters the game keeps (cash, kills, stocks, days) all grow this way,
  // so a stored value near the int limit never overflows.
  int AddInt(std::string_view key, long long amount, int lo, int hi, std::string_view who);

  // Writes every change since the last commit in one transaction. Cheap when nothing changed.
  void Commit();
  // Number of writes waiting for the next commit: one per changed (key, type), however often
  // it was written; writing back the stored value queues nothing.
  size_t PendingWrites() const;

  // Empty when the last open was clean; otherwise one line for the player.
  const std::string& RecoveryMessage() const;
  // While commits fail (a full disk, an I/O error): one line for the player saying what is
  // kept; empty once a commit succeeds again.
  const std::string& SavingProblem() const;
  // What the player should be told about the save: RecoveryMessage(), then SavingProblem().
  // Empty when all is well. NoticeVersion() changes whenever the notice does, so a label can
  // look at it every frame for nothing.
  std::string Notice() const;
  unsigned NoticeVersion() const;
  // The save was readable but not writable (its folder or file is read-only): its values are
  // shown and changed in memory, and nothing is written.
  bool ReadOnly() const;

  // Commits, then moves the write-ahead log into the save file, so that what was played so
  // far no longer depends on the log (the engine calls it after every scene switch: at the
  // end of each level). Does nothing more while commits fail.
  void Checkpoint();
  // Counts the commits and checkpoints that changed the files, so a host that keeps a copy of
  // the save folder elsewhere (the browser's storage) copies it when, and only when, it moves.
  unsigned FileWrites() const;
  // The database file (also for a read-only one), empty for a memory-only store.
  const std::string& Path() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace outpost
