// The save record: absent values, kinds, durability across reopen, unflushed writes
// lost when the process is killed, damaged files kept aside, unwritable folders.
#include "shell/save_record.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "test_support.h"

namespace pomrin {
namespace {

TEST(SaveRecord, AbsentKeysReadAsZeroFalseOrNotANumber) {
  SaveRecord so(SaveStore::open(""));
  EXPECT_EQ(so.getInt(key::expp), 0);
  EXPECT_FALSE(so.getFlag(key::ft));
  EXPECT_TRUE(std::isnan(so.getTime(key::oldtime)));
  EXPECT_FALSE(so.has("ct"));
}

TEST(SaveRecord, HasTheFortyTwoKeysOfTheGameAndTheBrowsersTwoAnswers) {
  EXPECT_EQ(saveKeys().size(), 44u);
  EXPECT_EQ(findSaveKey("keep")->kind, KeyKind::Whole);
  EXPECT_EQ(findSaveKey("homeh")->kind, KeyKind::Whole);
  EXPECT_EQ(findSaveKey("m2")->kind, KeyKind::Flag);
  EXPECT_EQ(findSaveKey("m25")->kind, KeyKind::Flag);
  EXPECT_EQ(findSaveKey("ct")->kind, KeyKind::Time);
  EXPECT_EQ(findSaveKey("oldtime")->kind, KeyKind::Time);
  EXPECT_EQ(findSaveKey("soundd")->kind, KeyKind::Flag);
  EXPECT_EQ(findSaveKey("mcunt")->kind, KeyKind::Whole);
  EXPECT_EQ(findSaveKey("m1"), nullptr);
  EXPECT_EQ(findSaveKey("m26"), nullptr);
}

// A key is found at run time only by its declared name and kind: a flag cannot be
// looked up as a number, nor an undeclared name as anything.
TEST(SaveRecord, KeysAreLookedUpOnlyByTheirDeclaredKind) {
  struct Case {
    const char* name;
    bool whole, flag, time;
  } cases[] = {
      {"lev", true, false, false},      {"ft", false, true, false},
      {"m17", false, true, false},      {"ct", false, false, true},
      {"oldtime", false, false, true},  {"m1", false, false, false},
      {"filler1", false, false, false}, {"", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyLookup::whole(c.name).has_value(), c.whole);
    EXPECT_EQ(KeyLookup::flag(c.name).has_value(), c.flag);
    EXPECT_EQ(KeyLookup::time(c.name).has_value(), c.time);
  }
  for (const SaveKey& k : saveKeys()) {
    const bool found = k.kind == KeyKind::Whole  ? KeyLookup::whole(k.name).has_value()
                       : k.kind == KeyKind::Flag ? KeyLookup::flag(k.name).has_value()
                                                 : KeyLookup::time(k.name).has_value();
    EXPECT_TRUE(found) << k.name;
  }
}

// One helper names a look, an album picture and its flag.
TEST(SaveRecord, AlbumFlagsAndLookNamesComeFromOneHelper) {
  EXPECT_EQ(mName(1), "m1");
  EXPECT_EQ(mName(25), "m25");
  for (int id = 2; id <= 25; ++id) EXPECT_EQ(albumFlag(id).name(), mName(id));
  EXPECT_EQ(albumFlag(17), FlagKey("m17"));
}

TEST(SaveRecord, FlushedValuesSurviveReopenWithTheirKinds) {
  test::TempDir dir;
  {
    SaveRecord so(SaveStore::open(dir.str()));
    so.setInt(key::expp, 42);
    so.setFlag(key::ft, true);
    so.setTime(key::oldtime, 1700000123.9);
    so.flush();
  }
  SaveRecord so(SaveStore::open(dir.str()));
  EXPECT_EQ(so.getInt(key::expp), 42);
  EXPECT_TRUE(so.getFlag(key::ft));
  EXPECT_DOUBLE_EQ(so.getTime(key::oldtime), 1700000123);  // whole seconds
  auto all = so.store().all();
  EXPECT_TRUE(std::holds_alternative<int64_t>(all.at("ft")));      // flags as INTEGER 0/1
  EXPECT_TRUE(std::holds_alternative<double>(all.at("oldtime")));  // time stamps as REAL
}

TEST(SaveRecord, StoryResetWritesTheSevenKeysAndKeepsTheRest) {
  SaveRecord so(SaveStore::open(""));
  for (WholeKey k : {key::lev, key::expp, key::cu, key::pa, key::co, key::endn, key::cp})
    so.setInt(k, 5);
  so.setInt(key::mod, 14);
  so.setInt(key::gen, 14);
  so.setFlag(albumFlag(17), true);
  so.setFlag(key::endf, true);
  so.storyReset();
  for (WholeKey k : {key::lev, key::expp, key::cu, key::pa, key::co})
    EXPECT_EQ(so.getInt(k), 0) << k.name();
  EXPECT_EQ(so.getInt(key::mod), 1);
  EXPECT_EQ(so.getInt(key::gen), 1);
  EXPECT_EQ(so.getInt(key::endn), 5);
  EXPECT_EQ(so.getInt(key::cp), 5);
  EXPECT_TRUE(so.getFlag(albumFlag(17)));
  EXPECT_TRUE(so.getFlag(key::endf));
}

TEST(SaveRecord, UnflushedWriteIsLostWhenTheProcessIsKilledFlushedOneIsNot) {
  test::TempDir dir;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SaveRecord so(SaveStore::open(dir.str()));
    so.setInt(key::expp, 10);
    so.flush();
    so.setInt(key::expp, 99);
    so.setInt(key::cp, 7);
    kill(getpid(), SIGKILL);
    _exit(3);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  SaveRecord so(SaveStore::open(dir.str()));
  EXPECT_EQ(so.getInt(key::expp), 10);
  EXPECT_FALSE(so.has("cp"));
}

TEST(SaveRecord, DamagedFilesAreKeptAsideAndAFreshRecordStarts) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
  };
  const std::vector<Case> cases = {
      {"not a database",
       [](const auto& file) { std::ofstream(file) << "this is not a save record at all\n"; }},
      {"a damaged page",
       [](const auto& file) {
         {
           SaveRecord so(SaveStore::open(file.parent_path().string()));
           for (int i = 0; i < 2000; ++i) so.store().set("filler" + std::to_string(i), int64_t{i});
           so.flush();
         }
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4096);  // the whole second page, its header included
         std::string junk(4096, '\x5a');
         f.write(junk.data(), static_cast<long>(junk.size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const auto file = dir.path() / "save.sqlite3";
    c.damage(file);
    const auto size = std::filesystem::file_size(file);
    auto store = SaveStore::open(dir.str());
    ASSERT_FALSE(store->movedAside().empty());
    EXPECT_EQ(std::filesystem::file_size(store->movedAside()), size);  // kept, not deleted
    EXPECT_FALSE(store->inMemory());
    SaveRecord so(std::move(store));
    EXPECT_FALSE(so.has("filler1"));
    so.setInt(key::lev, 2);
    so.flush();
    EXPECT_EQ(SaveRecord(SaveStore::open(dir.str())).getInt(key::lev), 2);
  }
}

// The browser copies the file to its durable storage from the commit hook, so the hook
// must run exactly when a transaction reached the file, and see the file holding it.
TEST(SaveRecord, CommitHookRunsOnlyAfterAFlushThatReachedTheFile) {
  test::TempDir dir;
  SaveRecord so(SaveStore::open(dir.str()));
  std::vector<int64_t> seen;  // expp as a second connection reads it inside the hook
  so.store().onCommit([&](const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM record WHERE key = 'expp'", -1, &st, nullptr);
    seen.push_back(sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1);
    sqlite3_finalize(st);
    sqlite3_close(db);
  });
  so.setInt(key::expp, 5);
  ASSERT_TRUE(so.flush());
  EXPECT_EQ(seen, std::vector<int64_t>{5});
  ASSERT_TRUE(so.flush());  // nothing to write: no commit
  EXPECT_EQ(seen.size(), 1u);

  // Another connection holds the file: the flush fails, and the hook must not run.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "save.sqlite3").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  so.setInt(key::expp, 6);
  EXPECT_FALSE(so.flush());
  EXPECT_EQ(seen.size(), 1u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_TRUE(so.flush());
  EXPECT_EQ(seen, (std::vector<int64_t>{5, 6}));
}

TEST(SaveRecord, FolderThatCannotBeWrittenGivesAnInMemoryRecord) {
  test::TempDir dir;
  std::ofstream(dir.path() / "blocker") << "a file where the folder should be";
  auto store = SaveStore::open((dir.path() / "blocker" / "data").string());
  EXPECT_TRUE(store->inMemory());
  SaveRecord so(std::move(store));
  so.setInt(key::lev, 3);
  so.flush();
  EXPECT_EQ(so.getInt(key::lev), 3);
}

}  // namespace
}  // namespace pomrin
