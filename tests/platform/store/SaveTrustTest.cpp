// The save at the edges: a header that makes the file read-only, a folder or a file that
// cannot be written, a full disk, a long run between checkpoints. Each ends with the
// player's data kept, or with the player told what was kept.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/SettingsStore.h"
#include "tests/platform/store/MountSandbox.h"

namespace outpost::test {
namespace {

namespace fs = std::filesystem;

std::string Key(int i) {
  std::string key = "k";
  key += std::to_string(i);
  return key;
}

int HeaderByte(const fs::path& file, long offset) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return -1;
  std::fseek(f, offset, SEEK_SET);
  const int c = std::fgetc(f);
  std::fclose(f);
  return c;
}

void SetHeaderByte(const fs::path& file, long offset, int value) {
  std::FILE* f = std::fopen(file.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  std::fseek(f, offset, SEEK_SET);
  std::fputc(value, f);
  std::fclose(f);
}

// Collects what a body run on a small disk found wrong; the body returns it.
struct Checks {
  std::string failures;
  void That(bool ok, const std::string& what) {
    if (!ok) failures += what + "\n";
  }
  template <class A, class B>
  void Equal(const A& got, const B& want, const std::string& what) {
    if (!(got == want)) {
      std::ostringstream s;
      s << what << ": got " << got << ", want " << want;
      failures += s.str() + "\n";
    }
  }
};

// A save of `rows` values written and closed cleanly, then opened once more so that its good
// copy holds them too.
void WriteSave(const std::string& folder, int rows) {
  {
    auto store = SettingsStore::Open(folder);
    for (int i = 0; i < rows; ++i) store->SetInt(Key(i), i);
    store->SetString("Name", "Player7");
  }
  SettingsStore::Open(folder);
}

class SaveTrustTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "outpost-trust-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Folder() const { return (root_ / "save").string(); }
  fs::path File(const char* name) const { return root_ / "save" / name; }
  fs::path root_;
};

// Byte 18 above 2 opens the file read-only and passes every check, so each commit of the
// run would fail. It counts as damage; the good copy written afterwards reopens writable.
TEST_F(SaveTrustTest, AHeaderThatOpensTheFileReadOnlyCountsAsDamage) {
  struct Case {
    const char* name;
    bool goodToo;  // the old good copy carries the same byte (it was copied from such a file)
    const char* message;
    int rowsAfter;
  };
  const Case cases[] = {
      {"save only", false,
       "Save file was damaged; it was set aside as save.db.damaged-1 and the last good copy was restored.", 3},
      {"good copy too", true,
       "Save file was damaged; it was set aside as save.db.damaged-1; the last good copy was damaged too (set aside "
       "as save.db.damaged-2), so a fresh save was started.",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    WriteSave(Folder(), 3);
    SetHeaderByte(File("save.db"), 18, 3);
    if (c.goodToo) SetHeaderByte(File("save.db.good"), 18, 3);
    {
      auto store = SettingsStore::Open(Folder());
      EXPECT_EQ(store->RecoveryMessage(), c.message);
      EXPECT_EQ(store->Notice(), c.message);
      EXPECT_FALSE(store->ReadOnly());
      EXPECT_EQ(store->FindInt(Key(2)).has_value(), c.rowsAfter == 3);
      store->SetInt("afterRecovery", 5);
      store->Commit();
      EXPECT_EQ(store->SavingProblem(), "") << "commits work on the restored file";
    }
    EXPECT_EQ(HeaderByte(File("save.db.damaged-1"), 18), 3) << "set aside as it was";
    EXPECT_LE(HeaderByte(File("save.db.good"), 18), 2) << "the new good copy reopens writable";
    auto store = SettingsStore::Open(Folder());
    EXPECT_EQ(store->RecoveryMessage(), "");
    EXPECT_EQ(store->GetInt("afterRecovery"), 5);
  }
}

// The log is moved into the file every 256 KiB or so rather than every 4 MB, and a
// checkpoint (the engine's, after each level) leaves the file complete without its log.
TEST_F(SaveTrustTest, TheLogStaysSmallAndACheckpointPutsEverythingInTheFile) {
  auto store = SettingsStore::Open(Folder());
  uintmax_t largest = 0;
  for (int frame = 1; frame <= 1500; ++frame) {
    for (int k = 0; k < 20; ++k) store->SetString(Key(k), std::string(200, static_cast<char>('a' + frame % 26)));
    store->SetInt("frame", frame);
    store->Commit();
    std::error_code ec;
    const uintmax_t size = fs::file_size(File("save.db-wal"), ec);
    if (!ec) largest = std::max(largest, size);
  }
  EXPECT_GT(largest, 0u);
  EXPECT_LT(largest, 400u * 1024) << "bytes of log at most";
  store->Checkpoint();

  // The file alone, as after a power cut that took the log, holds the last frame.
  const fs::path alone = root_ / "alone";
  fs::create_directories(alone);
  fs::copy_file(File("save.db"), alone / "save.db");
  auto copy = SettingsStore::Open(alone.string());
  EXPECT_EQ(copy->RecoveryMessage(), "");
  EXPECT_EQ(copy->GetInt("frame"), 1500);
  EXPECT_EQ(copy->GetString(Key(19)), std::string(200, static_cast<char>('a' + 1500 % 26)));
}

// A run of four levels with 16 KiB left on the disk: a failing commit moves the log into the
// file and tries again, so every level is kept (it kept one of four before).
TEST(SaveOnAFullDisk, FourLevelsWithSixteenKibibytesLeftAreAllKept) {
  RunOnSmallDisk(2 << 20, [](MountSandbox& disk) {
    Checks check;
    const std::string folder = disk.Dir() + "/save";
    WriteSave(folder, 50);
    check.That(disk.Fill("filler", 16 * 1024), "fill the disk");
    {
      auto store = SettingsStore::Open(folder);
      for (int level = 1; level <= 4; ++level) {
        for (int frame = 0; frame < 300; ++frame) {
          for (int k = 0; k < 10; ++k) store->SetInt(Key(k), level * 1000 + frame);
          store->SetString("log", std::string(300, static_cast<char>('a' + frame % 26)));
          store->Commit();
        }
        store->SetInt("Env_1", level);
        store->Checkpoint();  // the level ends
      }
      check.Equal(store->SavingProblem(), std::string(), "no saving problem at the end");
      check.Equal(store->PendingWrites(), 0u, "nothing left queued");
    }
    auto store = SettingsStore::Open(folder);
    check.Equal(store->GetInt("Env_1"), 4, "levels kept");
    check.Equal(store->GetInt(Key(0)), 4299, "last frame kept");
    return check.failures;
  });
}

// With no room at all nothing new can be written: the save stays as it was, the writes stay
// queued and the player is told; once there is room they are saved.
TEST(SaveOnAFullDisk, NoRoomAtAllKeepsTheSaveTellsAndSavesLater) {
  RunOnSmallDisk(1 << 20, [](MountSandbox& disk) {
    Checks check;
    const std::string folder = disk.Dir() + "/save";
    WriteSave(folder, 50);
    check.That(disk.Fill("filler", 0), "fill the disk");
    {
      auto store = SettingsStore::Open(folder);
      check.Equal(store->RecoveryMessage(), std::string(), "opened as usual");
      check.Equal(store->GetInt(Key(49)), 49, "the saved values are there");
      for (int frame = 0; frame < 100; ++frame) {
        store->SetInt("currentCash", 500 + frame);
        store->SetString("story", std::string(2000, 'x'));
        store->Commit();
      }
      const std::string told =
          "Saving failed: the disk is full. Your saved game is kept as it was; this session's newer progress stays "
          "in memory and is saved once there is room.";
      check.Equal(store->SavingProblem(), told, "the problem");
      check.Equal(store->Notice(), told, "the notice");
      check.That(store->PendingWrites() == 2, "the writes stay queued");
      check.Equal(store->GetInt("currentCash"), 599, "memory has the last value");

      // The level ends: its checkpoint tries at once, without waiting for the next turn.
      std::filesystem::remove(disk.Dir() + "/filler");
      store->Commit();
      store->Checkpoint();
      check.Equal(store->SavingProblem(), std::string(), "saving works again");
      check.Equal(store->PendingWrites(), 0u, "nothing left queued");
      check.Equal(store->Notice(), std::string(), "nothing to tell");

      // Full again, and room comes back just before the game closes: the close tries too.
      check.That(disk.Fill("filler", 0), "fill the disk again");
      store->SetInt("currentCash", 777);
      store->SetString("story", std::string(4000, 'y'));
      store->Commit();
      check.That(store->PendingWrites() == 2, "queued again");
      std::filesystem::remove(disk.Dir() + "/filler");
    }
    auto store = SettingsStore::Open(folder);
    check.Equal(store->GetInt("currentCash"), 777, "saved once there was room");
    check.Equal(store->GetInt(Key(49)), 49, "nothing older lost");
    return check.failures;
  });
}

// A save in a folder that cannot be written, with a log left by a crash: shown as it is,
// the log's values too, and nothing is written, set aside or restored.
TEST(SaveReadOnly, AReadOnlyFolderShowsTheSaveAndSaysSo) {
  RunOnSmallDisk(1 << 20, [](MountSandbox& disk) {
    Checks check;
    const std::string folder = disk.Dir() + "/save";
    WriteSave(folder, 20);
    const pid_t pid = ::fork();
    if (pid == 0) {  // a run that crashed after a commit: its log holds the last values
      auto store = SettingsStore::Open(folder);
      store->SetInt("currentCash", 4321);
      store->Commit();
      std::_Exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    check.That(fs::exists(folder + "/save.db-wal"), "a log is left");
    check.That(disk.MakeDiskReadOnly(), "make the disk read-only");

    auto store = SettingsStore::Open(folder);
    check.That(store->ReadOnly(), "opened read-only");
    check.Equal(store->RecoveryMessage(),
                "Save folder " + folder +
                    " is read-only: your saved game is shown, but nothing from this session will be saved.",
                "message");
    check.Equal(store->Path(), folder + "/save.db", "path");
    check.Equal(store->GetInt("currentCash"), 4321, "the log's value");
    check.Equal(store->GetInt(Key(19)), 19, "the file's value");
    check.Equal(store->GetString("Name"), std::string("Player7"), "a string");
    store->SetInt("currentCash", 1);
    store->Commit();
    check.Equal(store->GetInt("currentCash"), 1, "changes live in memory");
    check.That(!fs::exists(folder + "/save.db.damaged-1"), "nothing set aside");
    return check.failures;
  });
}

TEST(SaveReadOnly, AReadOnlyFileInAWritableFolderShowsTheSaveAndSaysSo) {
  RunOnSmallDisk(1 << 20, [](MountSandbox& disk) {
    Checks check;
    const std::string folder = disk.Dir() + "/save";
    WriteSave(folder, 20);
    check.That(MountSandbox::MakeFileReadOnly(folder + "/save.db"), "make the file read-only");
    const auto goodBefore = fs::last_write_time(folder + "/save.db.good");

    auto store = SettingsStore::Open(folder);
    check.That(store->ReadOnly(), "opened read-only");
    check.Equal(store->RecoveryMessage(),
                "Save file " + folder +
                    "/save.db is read-only: your saved game is shown, but nothing from this session will be saved.",
                "message");
    check.Equal(store->GetInt(Key(7)), 7, "a value");
    check.That(fs::last_write_time(folder + "/save.db.good") == goodBefore, "the good copy is left alone");
    check.That(!fs::exists(folder + "/save.db.damaged-1"), "nothing set aside");
    return check.failures;
  });
}

// Nothing readable in a folder that cannot be written: memory only, as before, and said.
TEST(SaveReadOnly, AReadOnlyFolderWithoutASaveWorksInMemory) {
  RunOnSmallDisk(1 << 20, [](MountSandbox& disk) {
    Checks check;
    const std::string folder = disk.Dir() + "/save";
    fs::create_directories(folder);
    check.That(disk.MakeDiskReadOnly(), "make the disk read-only");
    auto store = SettingsStore::Open(folder);
    check.That(!store->ReadOnly(), "not read-only: there is nothing to read");
    check.Equal(store->RecoveryMessage(),
                "Save folder " + folder + " cannot be written; settings are kept in memory for this session only.",
                "message");
    check.Equal(store->Path(), std::string(), "memory only");
    return check.failures;
  });
}

}  // namespace
}  // namespace outpost::test
