#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <system_error>
#include <type_traits>
#include <unordered_set>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/core/Log.h"

namespace outpost {

static_assert(sizeof(int) == 4, "saved ints are 32-bit");
static_assert(std::numeric_limits<float>::is_iec559, "saved floats are IEEE single precision");

namespace fs = std::filesystem;

namespace {

// The type names stored in the `type` column. Readable in the sqlite3 shell; never change
// them, saved files depend on them.
constexpr std::string_view kTypeInt = "int";
constexpr std::string_view kTypeFloat = "float";
constexpr std::string_view kTypeString = "string";

// Bumped only with a migration; a file with another number is refused as a wrong schema.
constexpr int kFormatVersion = 1;

// How long Open waits for another process that holds the save (ms). Short: a frame must
// never stall on it, and a second copy of the program keeps its lock for its whole run.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kMemoryOnly = "settings are kept in memory for this session only.";
constexpr const char* kShownNotKept = "your saved game is shown, but nothing from this session will be saved.";

// The write-ahead log is moved into the save file once it holds this many pages (4 KiB each,
// so about 256 KiB) and is cut back to this size when it starts over, rather than SQLite's
// 4 MB: on a nearly full disk a long log is progress that is not in the file yet.
constexpr int kCheckpointPages = 64;
constexpr int kLogSizeLimit = 64 * 4096;
// While commits fail, the next tries come at every this many commits (frames) rather than
// every one: a full disk should not cost each frame a failing transaction.
constexpr int kRetryEvery = 30;

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class T>
struct Slot {
  T value{};
  bool dirty = false;  // changed since the last successful commit
};

template <class T>
using SlotMap = std::unordered_map<std::string, Slot<T>, StringHash, std::equal_to<>>;

enum class OpenOutcome { kOk, kDamaged, kInUse, kUnwritable };

struct Attempt {
  OpenOutcome outcome = OpenOutcome::kOk;
  std::string reason;  // for the log; empty when kOk
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Whether this process may write `p`: file modes for anyone but root, and for root too a
// read-only file system (access() answers EROFS there).
bool Writable(const fs::path& p) {
#if defined(__unix__) || defined(__APPLE__)
  return ::access(p.c_str(), W_OK) == 0;
#else
  (void)p;
  return true;
#endif
}

// The two version bytes of an SQLite header (offsets 18 and 19), for the log: a write version
// above 2 makes SQLite open the file read-only.
std::string HeaderVersions(const fs::path& p) {
  unsigned char header[20] = {};
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return "unreadable header";
  const size_t n = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  if (n < sizeof header) return "short header";
  return "header write version " + std::to_string(header[18]) + ", read version " + std::to_string(header[19]);
}

// Makes a rename inside `dir` survive a power cut (POSIX needs the directory synced too).
void SyncDirectory(const fs::path& dir) {
#if defined(__unix__) || defined(__APPLE__)
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
#else
  (void)dir;
#endif
}

// Copies `from` to `to` (replaced) with the data on disk before returning.
bool CopyFileDurably(const fs::path& from, const fs::path& to, std::string* error) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) {
    *error = "cannot read " + from.string() + ": " + std::strerror(errno);
    return false;
  }
  std::FILE* out = std::fopen(to.c_str(), "wb");
  if (!out) {
    *error = "cannot write " + to.string() + ": " + std::strerror(errno);
    std::fclose(in);
    return false;
  }
  char buffer[64 * 1024];
  bool ok = true;
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    if (std::fwrite(buffer, 1, n, out) != n) {
      ok = false;
      break;
    }
  }
  if (std::ferror(in)) ok = false;
  if (std::fflush(out) != 0) ok = false;
#if defined(__unix__) || defined(__APPLE__)
  if (ok && ::fsync(::fileno(out)) != 0) ok = false;
#endif
  if (std::fclose(out) != 0) ok = false;
  std::fclose(in);
  if (!ok) *error = "copying " + from.string() + " to " + to.string() + " failed: " + std::strerror(errno);
  return ok;
}

std::string WalOf(const fs::path& p) { return p.string() + "-wal"; }
std::string ShmOf(const fs::path& p) { return p.string() + "-shm"; }

}  // namespace

struct SettingsStore::Impl {
  ~Impl() { Close(); }

  // Opens `path`, checks it and loads every row. On any outcome but kOk the connection is
  // closed again and the maps are empty.
  // `expectContent`: a good copy exists, so an empty file means damage.
  Attempt TryOpen(const fs::path& path, bool expectContent);
  // Loads the rows of a save this process may not write (its folder or the file is
  // read-only) through a private copy of it and its log, since SQLite cannot read a WAL file
  // where it cannot write. Leaves no connection open.
  Attempt ReadThroughCopy(const fs::path& file, bool expectContent);
  void Close();
  // `now`: try even while a failing commit waits for its next turn (a checkpoint, the close).
  void CommitPending(bool now = false);
  // One transaction of every queued entry: SQLITE_OK, or the error after rolling it back.
  int WritePending();
  // Moves the log into the file and lets it start over (SQLite's RESTART).
  int CheckpointLog();
  void SetProblem(std::string text) {
    if (text == problem) return;
    problem = std::move(text);
    ++noticeVersion;
  }

  // V is T, or string_view for strings so that rewriting an unchanged text allocates nothing.
  template <class T, class V>
  void Set(SlotMap<T>& map, std::vector<typename SlotMap<T>::value_type*>& dirty, std::string_view key,
           V value);

  Attempt Fail(OpenOutcome outcome, std::string reason) {
    // A file that failed its check is set aside exactly as found, its -wal included.
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
    ints.clear();
    floats.clear();
    strings.clear();
    return {outcome, std::move(reason)};
  }
  Attempt FailFromSqlite(int rc, const std::string& what);

  bool CheckSchema(bool* empty, std::string* why, int* rc);
  bool LoadRows(std::string* why, int* rc);
  bool Prepare(std::string* why, int* rc);
  void WriteGoodCopy(const fs::path& good);
  // Whether a copy just written opens for writing and passes the quick check.
  static bool ReopensWritable(const fs::path& file, std::string* why);

  SlotMap<int> ints;
  SlotMap<float> floats;
  SlotMap<std::string> strings;
  // Changed entries in the order they were first changed; node pointers of an unordered_map
  // stay valid across rehashing and nothing is ever erased, so these never dangle.
  std::vector<SlotMap<int>::value_type*> dirtyInts;
  std::vector<SlotMap<float>::value_type*> dirtyFloats;
  std::vector<SlotMap<std::string>::value_type*> dirtyStrings;

  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  // True after a failed commit until one succeeds, so a full disk logs once, not every frame.
  bool commitFailing = false;
  int commitsUntilRetry = 0;

  // A save opened for reading only: the values are shown, nothing is written.
  bool readOnly = false;
  std::string message;  // what the open did, for the player
  std::string problem;  // while commits fail: what the player is told
  unsigned noticeVersion = 0;
  unsigned fileWrites = 0;
  std::string path;
  // Keys whose AddInt was held at a bound at least once: logged the first time only.
  std::unordered_set<std::string, StringHash, std::equal_to<>> heldKeys;
};

void SettingsStore::Impl::Close() {
  for (sqlite3_stmt** s : {&upsert, &begin, &commit, &rollback}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db) {
    if (sqlite3_close(db) != SQLITE_OK) LogLine(std::string("SettingsStore: close failed: ") + sqlite3_errmsg(db));
    db = nullptr;
  }
}

Attempt SettingsStore::Impl::FailFromSqlite(int rc, const std::string& what) {
  const std::string reason = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Fail(OpenOutcome::kDamaged, reason);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Fail(OpenOutcome::kInUse, reason);
    default:
      return Fail(OpenOutcome::kUnwritable, reason);
  }
}

Attempt SettingsStore::Impl::TryOpen(const fs::path& file, bool expectContent) {
  Close();
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return FailFromSqlite(rc, "open");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // Exclusive locking before the first WAL access: the WAL index lives in heap memory (no
  // -shm, which also suits file systems without shared memory), and a second process that
  // opens the same save gets "busy" instead of silently overwriting this one's values.
  rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return FailFromSqlite(rc, "locking_mode");

  // The full check, not quick_check: a settings file holds a few hundred rows, so the cost
  // is well under a millisecond, and it also checks that the rows are in key order.
  {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    std::string result;
    int rows = 0;
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        if (rows++ == 0) result = text ? reinterpret_cast<const char*>(text) : "";
      }
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return FailFromSqlite(rc, "integrity_check");
    if (rows != 1 || result != "ok") return Fail(OpenOutcome::kDamaged, "integrity_check: " + result);
  }
  // SQLite quietly opens read-only what it cannot write, and what the file's own header says
  // is from a later format (a write version above 2, byte 18). The caller has made sure the
  // file and its folder may be written, so this is the header: no commit would ever succeed,
  // and the file is damaged for our purpose.
  if (sqlite3_db_readonly(db, "main") == 1)
    return Fail(OpenOutcome::kDamaged, "it opens read-only (" + HeaderVersions(file) + ")");

  std::string why;
  bool empty = false;
  if (!CheckSchema(&empty, &why, &rc)) {
    return rc == SQLITE_OK ? Fail(OpenOutcome::kDamaged, why) : FailFromSqlite(rc, why);
  }
  // We create the table before the first good copy is written, so an empty file beside a
  // good copy was emptied by something else (a truncation, a crash of the file system).
  if (empty && expectContent) return Fail(OpenOutcome::kDamaged, "the file is empty but a good copy exists");

  // Only now, with the file known to be ours, is anything written to it.
  {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    std::string mode;
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(s, 0);
      mode = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return FailFromSqlite(rc, "journal_mode");
    if (mode != "wal") return Fail(OpenOutcome::kUnwritable, "journal_mode is '" + mode + "', not wal");
  }
  // NORMAL in WAL: a commit is atomic and durable against a process crash; a power cut may
  // lose the last commits but never damages the file.
  rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return FailFromSqlite(rc, "synchronous");
  {
    const std::string bounds = "PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages) +
                               "; PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimit);
    rc = sqlite3_exec(db, bounds.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FailFromSqlite(rc, "log bounds");
  }

  if (empty) {
    rc = sqlite3_exec(db,
                      "BEGIN;"
                      "CREATE TABLE settings("
                      "  key TEXT NOT NULL,"
                      "  type TEXT NOT NULL,"
                      "  value,"
                      "  PRIMARY KEY (key, type)"
                      ") WITHOUT ROWID;"
                      "PRAGMA user_version=1;"
                      "COMMIT;",
                      nullptr, nullptr, nullptr);
    static_assert(kFormatVersion == 1, "update the CREATE statement above");
    if (rc != SQLITE_OK) return FailFromSqlite(rc, "creating the table");
  }
  if (!LoadRows(&why, &rc)) return FailFromSqlite(rc, why);
  if (!Prepare(&why, &rc)) return FailFromSqlite(rc, why);
  return {};
}

// Sets *empty for a file without any table. A file that holds something else, or our table
// in another shape, is reported as a wrong schema (rc stays SQLITE_OK).
bool SettingsStore::Impl::CheckSchema(bool* empty, std::string* why, int* rc) {
  *rc = SQLITE_OK;
  int objects = 0;
  bool haveTable = false;
  {
    sqlite3_stmt* s = nullptr;
    *rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema", -1, &s, nullptr);
    if (*rc == SQLITE_OK) {
      while ((*rc = sqlite3_step(s)) == SQLITE_ROW) {
        ++objects;
        const unsigned char* name = sqlite3_column_text(s, 0);
        if (name && std::strcmp(reinterpret_cast<const char*>(name), "settings") == 0) haveTable = true;
      }
    }
    sqlite3_finalize(s);
    if (*rc != SQLITE_DONE) {
      *why = "reading the schema";
      return false;
    }
    *rc = SQLITE_OK;
  }

  *empty = objects == 0;
  if (*empty) return true;
  if (!haveTable) {
    *why = "wrong schema: no settings table";
    return false;
  }

  // Expected: key (pk 1), type (pk 2), value (not in the key).
  struct Column {
    const char* name;
    int pk;
  };
  static constexpr Column kExpected[] = {{"key", 1}, {"type", 2}, {"value", 0}};
  sqlite3_stmt* s = nullptr;
  *rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('settings')", -1, &s, nullptr);
  size_t column = 0;
  bool shapeOk = true;
  if (*rc == SQLITE_OK) {
    while ((*rc = sqlite3_step(s)) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(s, 0);
      if (column >= std::size(kExpected) || !name ||
          std::strcmp(reinterpret_cast<const char*>(name), kExpected[column].name) != 0 ||
          sqlite3_column_int(s, 1) != kExpected[column].pk) {
        shapeOk = false;
      }
      ++column;
    }
  }
  sqlite3_finalize(s);
  if (*rc != SQLITE_DONE) {
    *why = "reading the table shape";
    return false;
  }
  *rc = SQLITE_OK;
  if (!shapeOk || column != std::size(kExpected)) {
    *why = "wrong schema: the settings table has other columns";
    return false;
  }

  *rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
  int version = -1;
  if (*rc == SQLITE_OK && (*rc = sqlite3_step(s)) == SQLITE_ROW) version = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  if (*rc != SQLITE_ROW) {
    *why = "reading user_version";
    return false;
  }
  *rc = SQLITE_OK;
  if (version != kFormatVersion) {
    *why = "wrong schema: format version " + std::to_string(version);
    return false;
  }
  return true;
}

// A row that does not fit its type (edited by hand, or written by something else) is
// skipped with a log line; the rest of the save still loads.
bool SettingsStore::Impl::LoadRows(std::string* why, int* rc) {
  sqlite3_stmt* s = nullptr;
  *rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &s, nullptr);
  if (*rc != SQLITE_OK) {
    *why = "preparing the load";
    return false;
  }
  while ((*rc = sqlite3_step(s)) == SQLITE_ROW) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    const char* typeText = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    const std::string_view type(typeText ? typeText : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    const int storage = sqlite3_column_type(s, 2);
    auto skip = [&](const char* what) {
      LogLine("SettingsStore: skipped saved row key '" + key + "' type '" + std::string(type) + "': " + what);
    };
    if (type == kTypeInt) {
      if (storage != SQLITE_INTEGER) {
        skip("value is not an integer");
        continue;
      }
      const sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        skip(("value " + std::to_string(v) + " is outside 32 bits").c_str());
        continue;
      }
      ints[key].value = static_cast<int>(v);
    } else if (type == kTypeFloat) {
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
        skip("value is not a number");
        continue;
      }
      const double v = sqlite3_column_double(s, 2);
      // Converting an out-of-range double to float is undefined; infinities are fine.
      if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
        skip("value is outside the float range");
        continue;
      }
      floats[key].value = static_cast<float>(v);
    } else if (type == kTypeString) {
      if (storage != SQLITE_TEXT) {
        skip("value is not text");
        continue;
      }
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
      strings[key].value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
    } else {
      skip("unknown type");
    }
  }
  sqlite3_finalize(s);
  if (*rc != SQLITE_DONE) {
    *why = "loading the rows";
    return false;
  }
  *rc = SQLITE_OK;
  return true;
}

bool SettingsStore::Impl::Prepare(std::string* why, int* rc) {
  struct {
    const char* sql;
    sqlite3_stmt** stmt;
  } const statements[] = {
      {"INSERT INTO settings(key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT(key, type) DO UPDATE SET value = excluded.value",
       &upsert},
      {"BEGIN", &begin},
      {"COMMIT", &commit},
      {"ROLLBACK", &rollback},
  };
  for (const auto& st : statements) {
    *rc = sqlite3_prepare_v3(db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.stmt, nullptr);
    if (*rc != SQLITE_OK) {
      *why = std::string("preparing ") + st.sql;
      return false;
    }
  }
  return true;
}

// The backup goes to a temporary name and is renamed over the old copy, so a crash while
// writing it leaves the previous good copy in place.
void SettingsStore::Impl::WriteGoodCopy(const fs::path& good) {
  const fs::path temp = good.string() + "-tmp";
  std::error_code ec;
  fs::remove(temp, ec);
  fs::remove(temp.string() + "-journal", ec);
  sqlite3* out = nullptr;
  int rc = sqlite3_open_v2(temp.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(out, "main", db, "main");
    if (backup) {
      rc = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
      rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    } else {
      rc = sqlite3_errcode(out);
    }
  }
  std::string error = rc == SQLITE_OK ? "" : std::string(out ? sqlite3_errmsg(out) : sqlite3_errstr(rc));
  if (sqlite3_close(out) != SQLITE_OK && rc == SQLITE_OK) {
    rc = SQLITE_ERROR;
    error = "close failed";
  }
  // A copy that would come back read-only (or not at all) is worse than the older copy.
  if (rc == SQLITE_OK && !ReopensWritable(temp, &error)) rc = SQLITE_READONLY;
  if (rc == SQLITE_OK) {
    fs::rename(temp, good, ec);
    if (!ec) {
      SyncDirectory(good.parent_path());
      return;
    }
    error = ec.message();
  }
  fs::remove(temp, ec);
  fs::remove(temp.string() + "-journal", ec);
  LogLine("SettingsStore: could not write the good copy " + good.string() + ": " + error +
          "; the previous one is kept");
}

bool SettingsStore::Impl::ReopensWritable(const fs::path& file, std::string* why) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::string result;
  if (rc == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(s, 0);
      result = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
  }
  bool ok = rc == SQLITE_OK && result == "ok" && sqlite3_db_readonly(db, "main") == 0;
  if (!ok) {
    *why = rc != SQLITE_OK ? std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))
           : result != "ok" ? "it fails its check (" + result + ")"
                            : "it would open read-only (" + HeaderVersions(file) + ")";
  }
  sqlite3_close(db);
  return ok;
}

Attempt SettingsStore::Impl::ReadThroughCopy(const fs::path& file, bool expectContent) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "outpost-save-XXXXXX").string();
  if (ec || !::mkdtemp(pattern.data())) return {OpenOutcome::kUnwritable, "no temporary folder to read it in"};
  const fs::path folder = pattern;
  const fs::path copy = folder / "save.db";
  fs::copy_file(file, copy, ec);
  if (!ec && Exists(WalOf(file))) fs::copy_file(WalOf(file), WalOf(copy), ec);
  Attempt a;
  if (ec) {
    a = {OpenOutcome::kUnwritable, "cannot copy it to read it: " + ec.message()};
  } else {
    a = TryOpen(copy, expectContent);
    Close();
  }
  fs::remove_all(folder, ec);
  return a;
}

int SettingsStore::Impl::WritePending() {
  auto step = [](sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
  };
  auto write = [&](const std::string& key, std::string_view type, auto bindValue) {
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
    bindValue();
    const int rc = step(upsert);
    sqlite3_clear_bindings(upsert);
    return rc;
  };

  int rc = step(begin);
  for (size_t i = 0; rc == SQLITE_OK && i < dirtyInts.size(); ++i) {
    auto* e = dirtyInts[i];
    rc = write(e->first, kTypeInt, [&] { sqlite3_bind_int(upsert, 3, e->second.value); });
  }
  for (size_t i = 0; rc == SQLITE_OK && i < dirtyFloats.size(); ++i) {
    auto* e = dirtyFloats[i];
    rc = write(e->first, kTypeFloat, [&] { sqlite3_bind_double(upsert, 3, static_cast<double>(e->second.value)); });
  }
  for (size_t i = 0; rc == SQLITE_OK && i < dirtyStrings.size(); ++i) {
    auto* e = dirtyStrings[i];
    const std::string& v = e->second.value;
    rc = write(e->first, kTypeString,
               [&] { sqlite3_bind_text(upsert, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC); });
  }
  if (rc == SQLITE_OK) rc = step(commit);
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) step(rollback);
  return rc;
}

int SettingsStore::Impl::CheckpointLog() {
  if (!db) return SQLITE_OK;
  return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
}

void SettingsStore::Impl::CommitPending(bool now) {
  const size_t pending = dirtyInts.size() + dirtyFloats.size() + dirtyStrings.size();
  if (pending == 0) return;
  auto markClean = [this] {
    for (auto* e : dirtyInts) e->second.dirty = false;
    for (auto* e : dirtyFloats) e->second.dirty = false;
    for (auto* e : dirtyStrings) e->second.dirty = false;
    dirtyInts.clear();
    dirtyFloats.clear();
    dirtyStrings.clear();
  };
  if (!db) {  // memory only, or read-only: nothing to write to
    markClean();
    return;
  }
  if (commitFailing && commitsUntilRetry > 0 && !now) {
    --commitsUntilRetry;
    return;
  }

  int rc = WritePending();
  if (rc != SQLITE_OK) {
    // A full disk or log: moving the log into the file lets it start over at its beginning,
    // in space it already holds, which is often room enough for the retry.
    const int checkpoint = CheckpointLog();
    if (checkpoint == SQLITE_OK) rc = WritePending();
  }
  if (rc == SQLITE_OK) {
    ++fileWrites;
    if (commitFailing) LogLine("SettingsStore: commits to " + path + " work again");
    commitFailing = false;
    SetProblem("");
    markClean();
    return;
  }
  // Keep the changes queued: memory still holds them and a later commit retries.
  const std::string error = sqlite3_errmsg(db);
  if (!commitFailing) {
    LogLine("SettingsStore: commit of " + std::to_string(pending) + " writes to " + path + " failed (" + error +
            "); they stay queued and are retried");
  }
  commitFailing = true;
  commitsUntilRetry = kRetryEvery - 1;
  SetProblem((rc & 0xff) == SQLITE_FULL
                 ? "Saving failed: the disk is full. Your saved game is kept as it was; this session's newer "
                   "progress stays in memory and is saved once there is room."
                 : "Saving failed (" + error + "). Your saved game is kept as it was; this session's newer "
                   "progress stays in memory and is saved when writing works again.");
}

template <class T, class V>
void SettingsStore::Impl::Set(SlotMap<T>& map, std::vector<typename SlotMap<T>::value_type*>& dirty,
                              std::string_view key, V value) {
  auto it = map.find(key);
  if (it == map.end()) {
    it = map.emplace(std::string(key), Slot<T>{}).first;
  } else if (!it->second.dirty) {
    // Rewriting the stored value (a flag set every frame) needs no transaction.
    if constexpr (std::is_same_v<T, float>) {
      if (SameBits(it->second.value, value)) return;
    } else {
      if (it->second.value == value) return;
    }
  }
  it->second.value = value;
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty.push_back(&*it);
  }
}

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}

// The message of the open, then the saving problem; each is one line for the player.
std::string SettingsStore::Notice() const {
  std::string notice = impl_->message;
  if (!impl_->problem.empty()) {
    if (!notice.empty()) notice += ' ';
    notice += impl_->problem;
  }
  return notice;
}

unsigned SettingsStore::NoticeVersion() const { return impl_->noticeVersion; }

const std::string& SettingsStore::SavingProblem() const { return impl_->problem; }

bool SettingsStore::ReadOnly() const { return impl_->readOnly; }

void SettingsStore::Checkpoint() {
  impl_->CommitPending(true);
  if (!impl_->db || impl_->commitFailing) return;
  const int rc = impl_->CheckpointLog();
  if (rc != SQLITE_OK) LogLine(std::string("SettingsStore: checkpoint failed: ") + sqlite3_errmsg(impl_->db));
  ++impl_->fileWrites;
}

unsigned SettingsStore::FileWrites() const { return impl_->fileWrites; }

SettingsStore::~SettingsStore() {
  impl_->CommitPending(true);
  impl_->Close();
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& folder) {
  auto store = std::make_unique<SettingsStore>();
  Impl& s = *store->impl_;
  auto finish = [&](std::string message) {
    s.message = std::move(message);
    if (!s.message.empty()) ++s.noticeVersion;
    if (!s.message.empty()) LogLine("SettingsStore: " + s.message);
    return std::move(store);
  };
  auto memoryOnly = [&](const std::string& why, std::string message) {
    s.Close();
    s.ints.clear();
    s.floats.clear();
    s.strings.clear();
    s.path.clear();
    LogLine("SettingsStore: " + why);
    return finish(std::move(message));
  };

  if (folder.empty()) return memoryOnly("no save folder given", std::string("No save folder was given; ") + kMemoryOnly);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!ec && !fs::is_directory(folder, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    return memoryOnly("cannot create save folder " + folder + ": " + ec.message(),
                      "Save folder " + folder + " cannot be written; " + kMemoryOnly);
  }
  const fs::path dir(folder);
  const fs::path main = dir / "save.db";
  const fs::path good = dir / "save.db.good";

  // A save this process may read but not write (its folder or the file is read-only) is
  // shown as it is: nothing is set aside, restored or written, and the player is told that
  // this session is not kept. Without anything readable it works in memory.
  const bool folderWritable = Writable(dir);
  if (!folderWritable || (Exists(main) && !Writable(main))) {
    const std::string where = folderWritable ? "Save file " + main.string() : "Save folder " + folder;
    std::string shown = where + " is read-only: " + kShownNotKept;
    Attempt a{OpenOutcome::kDamaged, "no save file"};
    if (Exists(main)) a = s.ReadThroughCopy(main, Exists(good));
    if (a.outcome != OpenOutcome::kOk && Exists(good)) {
      if (Exists(main)) LogLine("SettingsStore: " + main.string() + " cannot be read (" + a.reason + ")");
      a = s.ReadThroughCopy(good, false);
      shown = where + " is read-only and its save file could not be read: the last good copy is shown, but "
                      "nothing from this session will be saved.";
    }
    if (a.outcome != OpenOutcome::kOk) {
      if (Exists(main) || Exists(good)) LogLine("SettingsStore: " + main.string() + ": " + a.reason);
      return memoryOnly(where + " is read-only", "Save folder " + folder + " cannot be written; " + kMemoryOnly);
    }
    s.readOnly = true;
    s.path = main.string();
    return finish(std::move(shown));
  }

  // Moves the file (and its -wal/-shm) to the first save.db.damaged-<N> under which nothing
  // exists yet. Returns the new name, or empty when a rename failed.
  auto setAside = [&](const fs::path& file) -> std::string {
    for (int n = 1; n < 100000; ++n) {
      const std::string name = "save.db.damaged-" + std::to_string(n);
      const fs::path target = dir / name;
      if (Exists(target) || Exists(WalOf(target)) || Exists(ShmOf(target))) continue;
      std::error_code err;
      // The main file first: were we to stop after moving only the -wal, the old main file
      // would open without its log and look sound.
      if (Exists(file)) fs::rename(file, target, err);
      if (!err && Exists(WalOf(file))) fs::rename(WalOf(file), WalOf(target), err);
      if (!err && Exists(ShmOf(file))) fs::rename(ShmOf(file), ShmOf(target), err);
      if (err) {
        LogLine("SettingsStore: cannot move " + file.string() + " aside to " + name + ": " + err.message());
        return {};
      }
      SyncDirectory(dir);
      return name;
    }
    LogLine("SettingsStore: no free save.db.damaged-<N> name in " + folder);
    return {};
  };
  // Copies the good copy into place under a temporary name first: a crash mid-copy must
  // not leave a half-written save.db.
  auto restoreGood = [&]() -> bool {
    const fs::path temp = dir / "save.db.restore-tmp";
    std::string error;
    if (!CopyFileDurably(good, temp, &error)) {
      std::error_code err;
      fs::remove(temp, err);
      LogLine("SettingsStore: cannot restore " + good.string() + ": " + error);
      return false;
    }
    std::error_code err;
    fs::rename(temp, main, err);
    if (err) {
      fs::remove(temp, err);
      LogLine("SettingsStore: cannot restore " + good.string() + ": " + err.message());
      return false;
    }
    SyncDirectory(dir);
    return true;
  };
  auto unavailable = [&](const Attempt& a) {
    const std::string why = main.string() + ": " + a.reason;
    if (a.outcome == OpenOutcome::kInUse) {
      return memoryOnly(why, std::string("Save file is in use by another program; ") + kMemoryOnly);
    }
    return memoryOnly(why, "Save file " + main.string() + " cannot be opened; " + kMemoryOnly);
  };

  std::string note;
  if (!Exists(main)) {
    // A -wal without its main file would be replayed onto whatever save.db comes next.
    if (Exists(WalOf(main)) || Exists(ShmOf(main))) {
      const std::string aside = setAside(main);
      if (aside.empty()) {
        return memoryOnly("a stray " + WalOf(main) + " could not be moved aside",
                          std::string("Save file could not be prepared; ") + kMemoryOnly);
      }
      LogLine("SettingsStore: stray log files of a missing save.db were set aside as " + aside + "-wal/-shm");
    }
    // Typically a crash between setting a damaged file aside and restoring the copy.
    if (Exists(good)) {
      if (!restoreGood()) {
        return memoryOnly("the save file is missing and the good copy cannot be restored",
                          std::string("Save file was missing and the last good copy could not be restored; ") +
                              kMemoryOnly);
      }
      note = "Save file was missing; the last good copy was restored.";
    }
  }

  Attempt a = s.TryOpen(main, Exists(good));
  if (a.outcome == OpenOutcome::kDamaged) {
    LogLine("SettingsStore: " + main.string() + " is damaged (" + a.reason + ")");
    const std::string aside = setAside(main);
    if (aside.empty()) {
      return memoryOnly("the damaged save file could not be set aside",
                        std::string("Save file was damaged and could not be set aside; ") + kMemoryOnly);
    }
    const std::string head = "Save file was damaged; it was set aside as " + aside;
    if (!Exists(good)) {
      a = s.TryOpen(main, false);
      note = head + " and no good copy was found, so a fresh save was started.";
    } else if (!restoreGood()) {
      // Starting fresh here would replace the good copy at the next clean open.
      return memoryOnly("the good copy could not be restored",
                        head + " and the last good copy could not be restored; " + kMemoryOnly);
    } else {
      a = s.TryOpen(main, true);
      note = head + " and the last good copy was restored.";
      if (a.outcome == OpenOutcome::kDamaged) {
        LogLine("SettingsStore: the good copy is damaged too (" + a.reason + ")");
        const std::string goodAside = setAside(main);
        if (goodAside.empty()) {
          return memoryOnly("the damaged good copy could not be set aside",
                            head + " and the last good copy was damaged too; " + kMemoryOnly);
        }
        a = s.TryOpen(main, false);
        note = head + "; the last good copy was damaged too (set aside as " + goodAside +
               "), so a fresh save was started.";
      }
    }
  }
  if (a.outcome != OpenOutcome::kOk) return unavailable(a);

  s.path = main.string();
  s.WriteGoodCopy(good);
  return finish(std::move(note));
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
  const auto it = impl_->ints.find(key);
  return it == impl_->ints.end() ? fallback : it->second.value;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  const auto it = impl_->floats.find(key);
  return it == impl_->floats.end() ? fallback : it->second.value;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = impl_->strings.find(key);
  return it == impl_->strings.end() ? std::string(fallback) : it->second.value;
}

std::optional<int> SettingsStore::FindInt(std::string_view key) const {
  const auto it = impl_->ints.find(key);
  if (it == impl_->ints.end()) return std::nullopt;
  return it->second.value;
}

std::optional<float> SettingsStore::FindFloat(std::string_view key) const {
  const auto it = impl_->floats.find(key);
  if (it == impl_->floats.end()) return std::nullopt;
  return it->second.value;
}

std::optional<std::string> SettingsStore::FindString(std::string_view key) const {
  const auto it = impl_->strings.find(key);
  if (it == impl_->strings.end()) return std::nullopt;
  return it->second.value;
}

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
  std::vector<Entry> out;
  out.reserve(impl_->ints.size() + impl_->floats.size() + impl_->strings.size());
  for (const auto& [k, slot] : impl_->ints) out.push_back({k, slot.value});
  for (const auto& [k, slot] : impl_->floats) out.push_back({k, slot.value});
  for (const auto& [k, slot] : impl_->strings) out.push_back({k, slot.value});
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    return a.key != b.key ? a.key < b.key : a.value.index() < b.value.index();
  });
  return out;
}

void SettingsStore::SetInt(std::string_view key, int value) { impl_->Set(impl_->ints, impl_->dirtyInts, key, value); }

// SQLite stores a NaN as NULL, so it would come back as a missing key after a restart;
// refusing it keeps memory and disk in step.
void SettingsStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    LogLine("SettingsStore: SetFloat of key '" + std::string(key) + "' with NaN refused; the old value stays");
    return;
  }
  impl_->Set(impl_->floats, impl_->dirtyFloats, key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  impl_->Set(impl_->strings, impl_->dirtyStrings, key, value);
}

int SettingsStore::AddInt(std::string_view key, long long amount, int lo, int hi, std::string_view who) {
  if (lo > hi) std::swap(lo, hi);
  const std::optional<int> stored = FindInt(key);
  const long long before = stored.value_or(0);
  // Both terms fit in 33 bits once the amount is bounded, so the sum cannot overflow.
  const long long step = std::clamp(amount, -(1ll << 40), 1ll << 40);
  const long long sum = before + step;
  const int now = static_cast<int>(std::clamp(sum, static_cast<long long>(lo), static_cast<long long>(hi)));
  if ((now != sum || step != amount) && impl_->heldKeys.find(key) == impl_->heldKeys.end()) {
    impl_->heldKeys.emplace(key);
    LogLine(std::string(who) + ": " + std::string(key) + " " + std::to_string(before) + " + " + std::to_string(amount) +
            " is held at " + std::to_string(now));
  }
  SetInt(key, now);
  return now;
}

void SettingsStore::Commit() { impl_->CommitPending(); }

size_t SettingsStore::PendingWrites() const {
  return impl_->dirtyInts.size() + impl_->dirtyFloats.size() + impl_->dirtyStrings.size();
}

const std::string& SettingsStore::RecoveryMessage() const { return impl_->message; }

const std::string& SettingsStore::Path() const { return impl_->path; }

}  // namespace outpost
