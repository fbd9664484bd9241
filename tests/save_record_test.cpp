// The save record: absent values, kinds, durability across reopen, unflushed writes
// lost when the process is killed, damaged files kept aside, unwritable folders.
#include "shell/save_record.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "test_support.h"

namespace pomrin {
namespace {

TEST(SaveRecord, AbsentKeysReadAsZeroFalseOrNotANumber) {
  SaveRecord so(SaveStore::open(""));
  EXPECT_EQ(so.getInt("expp"), 0);
  EXPECT_FALSE(so.getFlag("ft"));
  EXPECT_TRUE(std::isnan(so.getTime("oldtime")));
  EXPECT_FALSE(so.has("ct"));
}

TEST(SaveRecord, HasTheFortyTwoKeysOfTheGame) {
  EXPECT_EQ(saveKeys().size(), 42u);
  EXPECT_EQ(keyKind("m2"), KeyKind::Flag);
  EXPECT_EQ(keyKind("m25"), KeyKind::Flag);
  EXPECT_EQ(keyKind("ct"), KeyKind::Time);
  EXPECT_EQ(keyKind("oldtime"), KeyKind::Time);
  EXPECT_EQ(keyKind("soundd"), KeyKind::Flag);
  EXPECT_EQ(keyKind("mcunt"), KeyKind::Whole);
}

TEST(SaveRecord, FlushedValuesSurviveReopenWithTheirKinds) {
  test::TempDir dir;
  {
    SaveRecord so(SaveStore::open(dir.str()));
    so.setInt("expp", 42);
    so.setFlag("ft", true);
    so.setTime("oldtime", 1700000123.9);
    so.flush();
  }
  SaveRecord so(SaveStore::open(dir.str()));
  EXPECT_EQ(so.getInt("expp"), 42);
  EXPECT_TRUE(so.getFlag("ft"));
  EXPECT_DOUBLE_EQ(so.getTime("oldtime"), 1700000123);  // whole seconds
  auto all = so.store().all();
  EXPECT_TRUE(std::holds_alternative<int64_t>(all.at("ft")));      // flags as INTEGER 0/1
  EXPECT_TRUE(std::holds_alternative<double>(all.at("oldtime")));  // time stamps as REAL
}

TEST(SaveRecord, StoryResetWritesTheSevenKeysAndKeepsTheRest) {
  SaveRecord so(SaveStore::open(""));
  for (const char* k : {"lev", "expp", "cu", "pa", "co", "endn", "cp"}) so.setInt(k, 5);
  so.setInt("mod", 14);
  so.setInt("gen", 14);
  so.setFlag("m17", true);
  so.setFlag("endf", true);
  so.storyReset();
  for (const char* k : {"lev", "expp", "cu", "pa", "co"}) EXPECT_EQ(so.getInt(k), 0) << k;
  EXPECT_EQ(so.getInt("mod"), 1);
  EXPECT_EQ(so.getInt("gen"), 1);
  EXPECT_EQ(so.getInt("endn"), 5);
  EXPECT_EQ(so.getInt("cp"), 5);
  EXPECT_TRUE(so.getFlag("m17"));
  EXPECT_TRUE(so.getFlag("endf"));
}

TEST(SaveRecord, UnflushedWriteIsLostWhenTheProcessIsKilledFlushedOneIsNot) {
  test::TempDir dir;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SaveRecord so(SaveStore::open(dir.str()));
    so.setInt("expp", 10);
    so.flush();
    so.setInt("expp", 99);
    so.setInt("cp", 7);
    kill(getpid(), SIGKILL);
    _exit(3);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  SaveRecord so(SaveStore::open(dir.str()));
  EXPECT_EQ(so.getInt("expp"), 10);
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
    so.setInt("lev", 2);
    so.flush();
    EXPECT_EQ(SaveRecord(SaveStore::open(dir.str())).getInt("lev"), 2);
  }
}

TEST(SaveRecord, FolderThatCannotBeWrittenGivesAnInMemoryRecord) {
  test::TempDir dir;
  std::ofstream(dir.path() / "blocker") << "a file where the folder should be";
  auto store = SaveStore::open((dir.path() / "blocker" / "data").string());
  EXPECT_TRUE(store->inMemory());
  SaveRecord so(std::move(store));
  so.setInt("lev", 3);
  so.flush();
  EXPECT_EQ(so.getInt("lev"), 3);
}

}  // namespace
}  // namespace pomrin
