#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace outpost {
namespace {

namespace fs = std::filesystem;

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a closed save from outside the store, as another tool would.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Built with += : g++ 12 warns falsely (-Wrestrict) on Key(i).
std::string Key(int i) {
  std::string key = "k";
  key += std::to_string(i);
  return key;
}

std::string LastLogLine() { return DebugLog().Lines().empty() ? "" : DebugLog().Lines().back(); }

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "outpost-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Two levels below the temporary root, so Open has to create folders.
  std::string Folder() const { return (root_ / "data" / "game").string(); }
  fs::path File(const std::string& name) const { return fs::path(Folder()) / name; }

  // A save whose good copy holds `rows` int keys "k<i>" = i and long strings, enough to
  // span several pages: written in one run, checked and copied at the next open.
  void MakeCleanSave(int rows = 300) {
    {
      auto store = SettingsStore::Open(Folder());
      for (int i = 0; i < rows; ++i) {
        store->SetInt(Key(i), i);
        store->SetString(Key(i), std::string(100, static_cast<char>('a' + i % 26)));
      }
    }
    auto store = SettingsStore::Open(Folder());
    ASSERT_EQ(store->RecoveryMessage(), "");
  }
  void ExpectCleanSaveValues(const SettingsStore& store, int rows = 300) {
    for (int i = 0; i < rows; ++i) {
      ASSERT_EQ(store.FindInt(Key(i)), i);
      ASSERT_EQ(store.GetString(Key(i)), std::string(100, static_cast<char>('a' + i % 26)));
    }
  }

  fs::path root_;
};

// One key name holding all three types at once, with values at the edges of each type.
// Nothing is committed by hand: the destructor has to write it all.
TEST_F(SettingsStoreTest, TypesStayApartUnderOneKeyAndSurviveReopen) {
  struct Case {
    std::string key;
    int i;
    float f;
    std::string s;
  };
  const Case cases[] = {
      {"currentCash", 500, 0.1f, "2Pistol"},
      {"", std::numeric_limits<int>::min(), -0.0f, ""},
      {"max", std::numeric_limits<int>::max(), std::numeric_limits<float>::max(), std::string(10000, 'x')},
      {"tiny", -1, std::numeric_limits<float>::denorm_min(), "ключ ✓"},
      {"inf", 0, std::numeric_limits<float>::infinity(), std::string("nul\0inside", 10)},
      {std::string("k\0ey", 4), 1, -std::numeric_limits<float>::infinity(), "x"},
      {"'); DROP TABLE settings; --", 2, 1.0f / 3.0f, "'); DROP TABLE settings; --"},
  };
  auto check = [&](const SettingsStore& store, const char* when) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(when) + " key '" + c.key + "'");
      EXPECT_EQ(store.GetInt(c.key, 99), c.i);
      EXPECT_TRUE(SameBits(store.GetFloat(c.key, 99.0f), c.f)) << store.GetFloat(c.key);
      EXPECT_EQ(store.GetString(c.key, "fallback"), c.s);
    }
  };
  {
    auto store = SettingsStore::Open(Folder());
    EXPECT_EQ(store->RecoveryMessage(), "");
    EXPECT_EQ(store->Path(), File("save.db").string());
    for (const Case& c : cases) {
      store->SetInt(c.key, c.i);
      store->SetFloat(c.key, c.f);
      store->SetString(c.key, c.s);
    }
    check(*store, "in memory");
  }
  auto store = SettingsStore::Open(Folder());
  EXPECT_EQ(store->RecoveryMessage(), "");
  check(*store, "after reopen");
}

TEST_F(SettingsStoreTest, MissingKeysGiveZeroOrTheCallersFallbackWithoutStoringIt) {
  SettingsStore store;
  store.SetInt("isSound", 1);
  // The same name under another type is missing.
  EXPECT_EQ(store.GetFloat("isSound"), 0.0f);
  EXPECT_EQ(store.GetString("isSound"), "");
  EXPECT_EQ(store.FindFloat("isSound"), std::nullopt);
  EXPECT_EQ(store.FindString("isSound"), std::nullopt);

  EXPECT_EQ(store.GetInt("absent"), 0);
  EXPECT_EQ(store.GetInt("absent", 1), 1);
  EXPECT_EQ(store.GetFloat("absent", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("absent", "v1.0"), "v1.0");
  EXPECT_EQ(store.FindInt("absent"), std::nullopt);
  EXPECT_EQ(store.PendingWrites(), 1u);
}

TEST_F(SettingsStoreTest, CommitWritesOnlyTheLastValueOfEachKeyAndType) {
  {
    auto store = SettingsStore::Open(Folder());
    store->SetInt("EW", 1);
    store->SetInt("EW", 2);
    store->SetInt("EW", 4);
    EXPECT_EQ(store->PendingWrites(), 1u);
    store->SetFloat("EW", 2.5f);
    store->SetString("EW", "a");
    store->SetString("EW", "b");
    store->SetInt("TotalKill", 3);
    EXPECT_EQ(store->PendingWrites(), 4u);
    store->Commit();
    EXPECT_EQ(store->PendingWrites(), 0u);
    store->Commit();  // nothing left: no transaction
    EXPECT_EQ(store->PendingWrites(), 0u);

    // Writing back what is stored queues nothing; changing and restoring it within a frame
    // still writes, because the file holds the committed value only.
    store->SetInt("EW", 4);
    store->SetFloat("EW", 2.5f);
    store->SetString("EW", "b");
    EXPECT_EQ(store->PendingWrites(), 0u);
    store->SetInt("TotalKill", 9);
    store->SetInt("TotalKill", 3);
    EXPECT_EQ(store->PendingWrites(), 1u);
    store->SetFloat("EW", -2.5f);
    store->SetFloat("EW", 2.5f);
    store->Commit();
  }
  auto store = SettingsStore::Open(Folder());
  EXPECT_EQ(store->GetInt("EW"), 4);
  EXPECT_EQ(store->GetFloat("EW"), 2.5f);
  EXPECT_EQ(store->GetString("EW"), "b");
  EXPECT_EQ(store->GetInt("TotalKill"), 3);
}

// A host that copies the save folder elsewhere (the browser's storage) copies it when the
// count moves: after a commit or checkpoint that wrote, never after one that had nothing to
// write, and never for a store that writes no file.
TEST_F(SettingsStoreTest, FileWritesCountOnlyCommitsThatReachTheFile) {
  auto store = SettingsStore::Open(Folder());
  const unsigned opened = store->FileWrites();
  store->Commit();
  EXPECT_EQ(store->FileWrites(), opened);
  store->SetInt("currentCash", 500);
  store->SetInt("currentCash", 700);
  store->Commit();
  EXPECT_EQ(store->FileWrites(), opened + 1);
  store->SetInt("currentCash", 700);  // the stored value again: nothing to write
  store->Commit();
  EXPECT_EQ(store->FileWrites(), opened + 1);
  store->Checkpoint();
  EXPECT_EQ(store->FileWrites(), opened + 2);

  SettingsStore memory;
  memory.SetInt("currentCash", 1);
  memory.Commit();
  EXPECT_EQ(memory.FileWrites(), 0u);
}

TEST_F(SettingsStoreTest, NanIsRefusedBecauseTheFileCannotHoldIt) {
  SettingsStore store;
  store.SetFloat("isSensivity", 1.5f);
  store.SetFloat("isSensivity", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(store.GetFloat("isSensivity"), 1.5f);
  EXPECT_NE(LastLogLine().find("NaN"), std::string::npos);
}

// Rows another tool wrote that do not fit their type are skipped, never converted blindly.
TEST_F(SettingsStoreTest, RowsThatDoNotFitTheirTypeAreSkipped) {
  MakeCleanSave(1);
  RunSql(File("save.db"),
         "INSERT INTO settings VALUES ('big', 'int', 5000000000), ('text', 'int', 'abc'),"
         " ('huge', 'float', 1e300), ('num', 'string', 5), ('odd', 'blob', 1), ('fine', 'float', 2)");
  auto store = SettingsStore::Open(Folder());
  EXPECT_EQ(store->RecoveryMessage(), "");
  EXPECT_EQ(store->FindInt("big"), std::nullopt);
  EXPECT_EQ(store->FindInt("text"), std::nullopt);
  EXPECT_EQ(store->FindFloat("huge"), std::nullopt);
  EXPECT_EQ(store->FindString("num"), std::nullopt);
  EXPECT_EQ(store->FindFloat("fine"), 2.0f);
  EXPECT_EQ(store->FindInt("k0"), 0);
}

enum class Death { kExit, kAbort, kSigkill };

// The child commits, writes more without committing, and dies without closing the store.
class SettingsStoreCrashTest : public SettingsStoreTest, public ::testing::WithParamInterface<Death> {};

TEST_P(SettingsStoreCrashTest, CommittedWritesSurviveAndUncommittedOnesDoNot) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto store = SettingsStore::Open(Folder());
    store->SetInt("currentCash", 1500);
    store->SetString("weaponOne", "2Pistol");
    store->Commit();
    store->SetInt("currentCash", 2000);
    store->SetInt("uncommitted", 1);
    switch (GetParam()) {
      case Death::kExit:
        std::_Exit(0);
      case Death::kAbort:
        std::abort();
      case Death::kSigkill:
        ::kill(::getpid(), SIGKILL);
    }
    std::_Exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  if (GetParam() == Death::kExit) {
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  } else {
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
  }
  // The committed transaction lives in the log only; the next open has to replay it.
  ASSERT_TRUE(fs::exists(File("save.db-wal")));

  auto store = SettingsStore::Open(Folder());
  EXPECT_EQ(store->RecoveryMessage(), "");
  EXPECT_EQ(store->GetInt("currentCash"), 1500);
  EXPECT_EQ(store->GetString("weaponOne"), "2Pistol");
  EXPECT_EQ(store->FindInt("uncommitted"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Deaths, SettingsStoreCrashTest,
                         ::testing::Values(Death::kExit, Death::kAbort, Death::kSigkill),
                         [](const auto& p) {
                           switch (p.param) {
                             case Death::kExit:
                               return "Exit";
                             case Death::kAbort:
                               return "Abort";
                             case Death::kSigkill:
                               return "Sigkill";
                           }
                           return "Unknown";
                         });

// A child commits frames of 50 equal values in a tight loop and is killed at a random
// moment, most likely inside a commit. Every frame whose commit returned must be there,
// and no frame may be there in part.
TEST_F(SettingsStoreTest, KilledWhileCommittingKeepsWholeFramesOnly) {
  constexpr int kKeys = 50;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeFds[0]);
      auto store = SettingsStore::Open(Folder());
      if (!store->RecoveryMessage().empty()) std::_Exit(3);
      for (int frame = store->GetInt("k0") + 1;; ++frame) {
        for (int k = 0; k < kKeys; ++k) store->SetInt(Key(k), frame);
        store->SetString("frame", std::to_string(frame));
        store->Commit();
        if (::write(pipeFds[1], &frame, sizeof frame) != sizeof frame) std::_Exit(4);
      }
    }
    ::close(pipeFds[1]);
    int lastReported = 0;
    const int framesToWait = 5 + round * 7;
    for (int n = 0; n < framesToWait; ++n) {
      int frame = 0;
      ASSERT_EQ(::read(pipeFds[0], &frame, sizeof frame), static_cast<ssize_t>(sizeof frame));
      lastReported = frame;
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ::close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << status;

    auto store = SettingsStore::Open(Folder());
    ASSERT_EQ(store->RecoveryMessage(), "");
    const int frame = store->GetInt("k0");
    EXPECT_GE(frame, lastReported);
    EXPECT_EQ(store->GetString("frame"), std::to_string(frame));
    for (int k = 1; k < kKeys; ++k) ASSERT_EQ(store->GetInt(Key(k)), frame) << "key k" << k;
    EXPECT_FALSE(fs::exists(File("save.db.damaged-1")));
  }
}

// Each kind of damage is set aside byte for byte and the good copy comes back.
TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndTheGoodCopyRestored) {
  struct Case {
    const char* name;
    void (*damage)(const fs::path& file);
  };
  const Case cases[] = {
      {"garbage header", [](const fs::path& f) {
         std::string bytes = ReadBytes(f);
         std::memset(bytes.data(), 0x5a, 100);
         WriteBytes(f, bytes);
       }},
      {"garbage pages", [](const fs::path& f) {
         std::string bytes = ReadBytes(f);
         for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
         WriteBytes(f, bytes);
       }},
      {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
      {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }},
      {"not a database", [](const fs::path& f) { WriteBytes(f, "{\"currentCash\": 5}\n"); }},
      {"wrong schema", [](const fs::path& f) {
         fs::remove(f);
         RunSql(f, "CREATE TABLE settings(name TEXT PRIMARY KEY, value)");
       }},
      {"other program's database", [](const fs::path& f) {
         fs::remove(f);
         RunSql(f, "CREATE TABLE scores(player TEXT, points INTEGER)");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    MakeCleanSave();
    c.damage(File("save.db"));
    const std::string damagedBytes = ReadBytes(File("save.db"));

    {
      auto store = SettingsStore::Open(Folder());
      const std::string message =
          "Save file was damaged; it was set aside as save.db.damaged-1 and the last good copy was restored.";
      EXPECT_EQ(store->RecoveryMessage(), message);
      EXPECT_EQ(LastLogLine(), "SettingsStore: " + message);
      EXPECT_EQ(store->Path(), File("save.db").string());
      ASSERT_TRUE(fs::exists(File("save.db.damaged-1")));
      EXPECT_EQ(ReadBytes(File("save.db.damaged-1")), damagedBytes);
      ExpectCleanSaveValues(*store);
      store->SetInt("afterRecovery", 1);
    }
    auto store = SettingsStore::Open(Folder());
    EXPECT_EQ(store->RecoveryMessage(), "");
    EXPECT_EQ(store->GetInt("afterRecovery"), 1);
    EXPECT_FALSE(fs::exists(File("save.db.damaged-2")));
  }
}

// What happens depends on the good copy: missing or damaged too means a fresh save, and
// nothing that was there is lost.
TEST_F(SettingsStoreTest, DamagedFileWithoutAUsableGoodCopyStartsFresh) {
  struct Case {
    const char* name;
    bool corruptGood;
    const char* message;
  };
  const Case cases[] = {
      {"no good copy", false,
       "Save file was damaged; it was set aside as save.db.damaged-1 and no good copy was found, so a fresh save "
       "was started."},
      {"good copy damaged too", true,
       "Save file was damaged; it was set aside as save.db.damaged-1; the last good copy was damaged too (set aside "
       "as save.db.damaged-2), so a fresh save was started."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    MakeCleanSave();
    WriteBytes(File("save.db"), "garbage");
    if (c.corruptGood) {
      WriteBytes(File("save.db.good"), "bad copy");
    } else {
      fs::remove(File("save.db.good"));
    }
    {
      auto store = SettingsStore::Open(Folder());
      EXPECT_EQ(store->RecoveryMessage(), c.message);
      EXPECT_EQ(store->FindInt("k0"), std::nullopt);
      EXPECT_EQ(ReadBytes(File("save.db.damaged-1")), "garbage");
      if (c.corruptGood) {
        EXPECT_EQ(ReadBytes(File("save.db.damaged-2")), "bad copy");
      }
      store->SetInt("fresh", 1);
    }
    auto store = SettingsStore::Open(Folder());
    EXPECT_EQ(store->RecoveryMessage(), "");
    EXPECT_EQ(store->GetInt("fresh"), 1);
  }
}

TEST_F(SettingsStoreTest, SetAsideNameNeverReplacesAnEarlierOne) {
  MakeCleanSave(1);
  WriteBytes(File("save.db.damaged-1"), "first");
  WriteBytes(File("save.db.damaged-2-wal"), "second log");
  WriteBytes(File("save.db"), "third");
  WriteBytes(File("save.db-wal"), "third log");

  auto store = SettingsStore::Open(Folder());
  EXPECT_EQ(store->RecoveryMessage(),
            "Save file was damaged; it was set aside as save.db.damaged-3 and the last good copy was restored.");
  EXPECT_EQ(ReadBytes(File("save.db.damaged-1")), "first");
  EXPECT_EQ(ReadBytes(File("save.db.damaged-2-wal")), "second log");
  EXPECT_FALSE(fs::exists(File("save.db.damaged-2")));
  EXPECT_EQ(ReadBytes(File("save.db.damaged-3")), "third");
  EXPECT_EQ(ReadBytes(File("save.db.damaged-3-wal")), "third log");
  EXPECT_EQ(store->FindInt("k0"), 0);
}

// As after a crash between moving a damaged file aside and restoring the copy: the stray
// log must not be replayed onto the restored file, and the good copy must not be replaced
// by an empty save.
TEST_F(SettingsStoreTest, MissingFileIsRestoredFromTheGoodCopy) {
  MakeCleanSave();
  fs::remove(File("save.db"));
  WriteBytes(File("save.db-wal"), std::string(8192, '\x37'));

  auto store = SettingsStore::Open(Folder());
  EXPECT_EQ(store->RecoveryMessage(), "Save file was missing; the last good copy was restored.");
  ExpectCleanSaveValues(*store);
  EXPECT_EQ(ReadBytes(File("save.db.damaged-1-wal")), std::string(8192, '\x37'));
}

// The folder sits under a regular file, so it cannot exist (root may write anywhere else).
TEST_F(SettingsStoreTest, UnwritableFolderWorksInMemoryAndSaysSo) {
  fs::create_directories(root_);
  const fs::path blocker = root_ / "blocker";
  WriteBytes(blocker, "not a folder");
  const std::string folder = (blocker / "saves").string();

  auto store = SettingsStore::Open(folder);
  EXPECT_EQ(store->RecoveryMessage(),
            "Save folder " + folder + " cannot be written; settings are kept in memory for this session only.");
  EXPECT_EQ(LastLogLine(), "SettingsStore: " + store->RecoveryMessage());
  EXPECT_EQ(store->Path(), "");
  store->SetInt("currentCash", 500);
  EXPECT_EQ(store->PendingWrites(), 1u);
  store->Commit();
  EXPECT_EQ(store->PendingWrites(), 0u);
  EXPECT_EQ(store->GetInt("currentCash"), 500);
  EXPECT_EQ(ReadBytes(blocker), "not a folder");
}

// A second open of the same save (a second copy of the program) must not write over the
// first one's values.
TEST_F(SettingsStoreTest, SaveInUseByAnotherStoreIsLeftAlone) {
  auto first = SettingsStore::Open(Folder());
  first->SetInt("currentCash", 700);
  first->Commit();
  {
    auto second = SettingsStore::Open(Folder());
    EXPECT_EQ(second->RecoveryMessage(),
              "Save file is in use by another program; settings are kept in memory for this session only.");
    EXPECT_EQ(second->Path(), "");
    second->SetInt("currentCash", 1);
  }
  first->SetInt("TotalKill", 2);
  first.reset();
  auto store = SettingsStore::Open(Folder());
  EXPECT_EQ(store->RecoveryMessage(), "");
  EXPECT_EQ(store->GetInt("currentCash"), 700);
  EXPECT_EQ(store->GetInt("TotalKill"), 2);
  EXPECT_FALSE(fs::exists(File("save.db.damaged-1")));
}

}  // namespace
}  // namespace outpost
