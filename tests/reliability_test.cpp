// Reliability: stored numbers of any size or kind read into range and saturating
// arithmetic; time away whose item count does not fit an int; writes that do not reach
// the file are never reported as done; one game per data folder; a read-only folder's
// record is played; layout files that stop start-up; the runner's bounds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/saturate.h"
#include "growth/growth_screen.h"
#include "growth/offer_window.h"
#include "shell/main_timeline.h"
#include "story/event_scene.h"
#include "test_support.h"

namespace pomrin {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
constexpr int64_t kNowS = 1'700'000'000;

// [SECTION] Helpers

// Runs SQL on a record file with a connection of its own, as another program would.
void sql(const fs::path& file, const std::string& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err), SQLITE_OK)
      << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

json saveOf(ScenarioRunner& r) { return json::parse(r.exec("state"))["save"]; }
MainTimeline& mainOf(ScenarioRunner& r) {
  return static_cast<MainTimeline&>(*r.stage().rootClip());
}

// Runs fn in a child process, as a user that is not the owner of the test's files
// when the tests run as root (for whom no file is read-only); returns its exit code,
// 0 when every check in it held. A check that fails exits with its line number.
int inChild(const std::function<int()>& fn, bool otherUser) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (otherUser && geteuid() == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(200);
    }
    _exit(fn());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
#define CHILD_CHECK(c) \
  if (!(c)) return __LINE__

// [SECTION] Arithmetic that saturates

TEST(Saturate, AddsSubtractsAndConvertsWithinRange) {
  EXPECT_EQ(satAdd(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(satAdd(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(satAdd(-5, INT_MAX), INT_MAX - 5);
  EXPECT_EQ(satAdd(2, 3), 5);
  EXPECT_EQ(satSub(INT_MIN, 30), INT_MIN);
  EXPECT_EQ(satSub(INT_MAX, -1), INT_MAX);
  EXPECT_EQ(satSub(20, INT_MIN), INT_MAX);
  const std::vector<std::pair<double, int>> toInt = {{1e300, INT_MAX},
                                                     {-1e300, INT_MIN},
                                                     {2147483648.0, INT_MAX},
                                                     {-2147483649.0, INT_MIN},
                                                     {-2147483648.0, INT_MIN},
                                                     {2147483647.9, INT_MAX},
                                                     {-3.9, -3},
                                                     {NAN, 0},
                                                     {INFINITY, INT_MAX},
                                                     {-INFINITY, INT_MIN}};
  for (auto [v, want] : toInt) EXPECT_EQ(clampToInt(v), want) << v;
  EXPECT_EQ(clampToInt64(9.3e18), INT64_MAX);
  EXPECT_EQ(clampToInt64(-9.3e18), INT64_MIN);
}

TEST(Saturate, SecondsOfAnyWallClockRoundDownWithoutNegating) {
  const std::vector<std::pair<int64_t, double>> cases = {{0, 0},
                                                         {999, 0},
                                                         {1000, 1},
                                                         {-1, -1},
                                                         {-1000, -1},
                                                         {-1001, -2},
                                                         {INT64_MIN, -9223372036854776.0},
                                                         {INT64_MAX, 9223372036854775.0}};
  for (auto [ms, s] : cases) EXPECT_EQ(secondsOf(ms), s) << ms;
}

// [SECTION] Stored values of every size and kind

// A record whose rows are written by another program: any value SQLite can hold.
struct Record {
  test::TempDir dir;
  fs::path file() const { return dir.path() / "save.sqlite3"; }
  explicit Record(const std::string& rows) {
    sql(file(),
        "CREATE TABLE record(key TEXT PRIMARY KEY, value);"
        "INSERT INTO record VALUES('ft', 1),('mod', 1),('gen', 1),('cp', 1),('num', 0);" +
            rows);
  }
};

TEST(StoredNumbers, EveryKindOfValueReadsIntoRange) {
  // Each value in every key: none reads outside the key's kind, and the game plays on.
  const std::vector<std::string> values = {"9000000000000000",
                                           "2147483647",
                                           "-2147483648",
                                           "2147483648",
                                           "-5",
                                           "1e300",
                                           "-1e300",
                                           "9e999",
                                           "-9e999",
                                           "'text'",
                                           "'12'",
                                           "x'00ff'",
                                           "NULL",
                                           "0.5"};
  for (const std::string& v : values) {
    SCOPED_TRACE(v);
    std::string rows;
    for (const SaveKey& k : saveKeys()) {
      if (std::string(k.name) != "ft")
        rows += "INSERT OR REPLACE INTO record VALUES('" + std::string(k.name) + "', " + v + ");";
    }
    Record rec(rows);
    ScenarioRunner r(test::runnerOptions(rec.dir.str()));
    r.exec("tick 40");
    test::closePromotion(r);
    for (const char* cmd : {"drag 40 500 600 500 30", "tick 200", "tap game/movead", "tick 30"})
      r.exec(cmd);
    const json save = saveOf(r);
    for (const SaveKey& k : saveKeys()) {
      if (!save.contains(k.name)) continue;
      const json& got = save[k.name];
      if (k.kind == KeyKind::Flag) {
        EXPECT_TRUE(got.is_boolean()) << k.name;
      } else {
        EXPECT_TRUE(got.is_number() || got.is_null()) << k.name;
      }
    }
  }
}

TEST(StoredNumbers, OfferTimeTextStaysWellFormedForAnyCoolDownStart) {
  const std::regex form(" \\d\\d:\\d\\d ");
  for (const char* ct : {"9e15", "-9e15", "1e300", "-1e300", "9e999", "1700000100"}) {
    SCOPED_TRACE(ct);
    Record rec(std::string("INSERT INTO record VALUES('mcunt', 0),('ct', ") + ct + ");");
    ScenarioRunner r(test::runnerOptions(rec.dir.str()));
    r.exec("tick 20");
    test::closePromotion(r);
    ASSERT_EQ(r.exec("tap game/movead"), "ok");
    r.exec("tick 3");
    auto* game = dynamic_cast<GrowthScreen*>(r.find("game"));
    ASSERT_NE(game, nullptr);
    auto* ttc = game->childAs<OfferWindow>("movew")->childAs<Clip>("ttc");
    if (ttc->currentFrame() == 1) {
      const std::string text = ttc->childAs<TextField>("timcount")->text();
      EXPECT_TRUE(std::regex_match(text, form)) << text;
    }
    // A start ahead of the clock restarts the cool-down from now: it ends in time.
    r.exec("tick 27100");  // a little over the 15 min of the cool-down
    EXPECT_EQ(ttc->currentFrame(), 3);
  }
}

TEST(StoredNumbers, CountersAtTheTopOfTheRangeStayThere) {
  // cu at its top, then a choice: the counter stays at its top.
  {
    Record rec("INSERT INTO record VALUES('cu', 2147483647);");
    ScenarioRunner r(test::runnerOptions(rec.dir.str()));
    r.exec("tick 20");
    mainOf(r).gotoScreen("def");
    auto* scene = dynamic_cast<EventScene*>(r.find("def"));
    ASSERT_NE(scene, nullptr);
    r.exec("tick 29");
    for (int i = 0; i < 200 && scene->currentFrame() != scene->choiceFrame(); ++i) {
      r.exec("down 20 320");
      r.exec("up 20 320");
    }
    ASSERT_EQ(r.exec("tap def/cubtn"), "ok");
    EXPECT_EQ(saveOf(r)["cu"], 2147483647);
  }
  // The spawn counter, experience, absorbed count and the boost's use count at the top:
  // a swipe, the spawn timer and a boost keep them there.
  {
    Record rec(
        "INSERT OR REPLACE INTO record VALUES('count', 2147483647),('cp', 2147483647),"
        "('mcunt', 2147483647),('lev', 0),('expp', 0);");
    ScenarioRunner r(test::runnerOptions(rec.dir.str()));
    r.exec("tick 20");
    test::closePromotion(r);
    auto* game = dynamic_cast<GrowthScreen*>(r.find("game"));
    ASSERT_NE(game, nullptr);
    game->count = INT_MAX;
    r.exec("tick 5");
    EXPECT_GE(game->count, 0);
    game->expp = INT_MAX - 1;
    r.exec("drag 40 500 600 500 60");
    r.exec("tick 60");
    EXPECT_EQ(game->expp, INT_MAX);
    EXPECT_EQ(game->cp, INT_MAX);
    game->fever();
    EXPECT_EQ(saveOf(r)["mcunt"], 0);  // the fifth use and beyond: the cool-down starts
  }
  // An ending reached with endn at its top.
  {
    Record rec(
        "INSERT OR REPLACE INTO record VALUES('endn', 2147483647),('mod', 17),('lev', 6),"
        "('expp', -2147483648);");
    ScenarioRunner r(test::runnerOptions(rec.dir.str()));
    r.exec("tick 20");
    test::closePromotion(r);
    auto* game = dynamic_cast<GrowthScreen*>(r.find("game"));
    ASSERT_NE(game, nullptr);
    game->exmove();  // the level-up with the least experience there is
    EXPECT_EQ(saveOf(r)["exppp"], INT_MIN);
    game->expp = 400;
    for (int i = 0; i < 400 && json::parse(r.exec("state"))["screen"] == "game"; ++i)
      r.exec("tick 5");
    const std::string screen = json::parse(r.exec("state"))["screen"];
    EXPECT_EQ(screen.rfind("end", 0), 0u) << screen;
    EXPECT_EQ(saveOf(r)["endn"], 2147483647);
  }
}

// Time away whose count of items due does not fit an int: a hand-edited oldtime, or a
// clock far ahead. The field fills to 20, on entering the screen and on resume.
TEST(TimeAway, ItemCountThatDoesNotFitAnIntFillsTheFieldWithTwentyNotZero) {
  struct Case {
    const char* name;
    double oldtime;
    int num;
    int64_t clockMs;
  };
  const std::vector<Case> cases = {
      {"oldtime far back", -1e12, 3, kNowS * 1000},
      {"oldtime at -1e300", -1e300, 3, kNowS * 1000},
      {"clock far ahead", 1, 3, 200'000'000'000'000},
      {"num -5, clock far ahead", 1, -5, 200'000'000'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    {
      SaveRecord so(SaveStore::open(dir.str()));
      so.setInt(key::mod, 1);
      so.setInt(key::gen, 1);
      so.setInt(key::cp, 5);
      so.setInt(key::lev, 0);
      so.setInt(key::num, c.num);
      so.setFlag(key::ft, true);
      so.setTime(key::oldtime, c.oldtime);
      so.setTime(key::ct, 1800);
      ASSERT_TRUE(so.flush());
    }
    ScenarioRunner r(test::runnerOptions(dir.str(), 1, c.clockMs));
    r.exec("tick 20");
    auto* game = dynamic_cast<GrowthScreen*>(r.find("game"));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->fruitMcList.size(), 20u);
  }
}

TEST(TimeAway, AccrualOnResumeThatDoesNotFitAnIntFillsTheFieldToTwenty) {
  test::TempDir dir;
  ScenarioRunner r(test::runnerOptions(dir.str()));
  for (const char* s : {"ft true", "mod 1", "gen 1", "lev 0"}) r.exec(std::string("set ") + s);
  r.exec("tick 20");
  test::closePromotion(r);
  auto* game = dynamic_cast<GrowthScreen*>(r.find("game"));
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->fruitMcList.size(), 15u);  // never set up: 15
  r.exec("deactivate");
  ASSERT_EQ(r.exec("clock 500000000000"), "ok");  // 5e11 s: 1e10 items due
  r.exec("activate");
  EXPECT_EQ(game->fruitMcList.size(), 20u);
  // A negative saved number counts as none: the resume adds at most 20 items (it would
  // add 20 - num, over a thousand, if the number were taken as it is).
  r.exec("deactivate");
  ASSERT_EQ(r.exec("set num -1000"), "ok");
  ASSERT_EQ(r.exec("clock 100000"), "ok");
  r.exec("activate");
  EXPECT_LE(game->fruitMcList.size(), 40u);
}

// [SECTION] Writes that do not reach the file

TEST(SaveFailures, AnotherProgramHoldingTheWriteLockDelaysTheWriteWithoutLosingIt) {
  test::TempDir dir;
  const fs::path file = dir.path() / "save.sqlite3";
  auto store = SaveStore::open(dir.str());
  SaveRecord so(std::move(store));
  so.setInt(key::lev, 1);
  ASSERT_TRUE(so.flush());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  so.setInt(key::lev, 2);
  EXPECT_FALSE(so.flush());           // not reported as done
  EXPECT_EQ(so.getInt(key::lev), 2);  // and never read back older
  so.setInt(key::expp, 7);
  EXPECT_FALSE(so.flush());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(so.flush());  // tried again: both writes reach the file
  SaveRecord back(SaveStore::open(dir.str()));
  EXPECT_EQ(back.getInt(key::lev), 2);
  EXPECT_EQ(back.getInt(key::expp), 7);
}

TEST(SaveFailures, ARemovedFileIsMadeAnewWithEveryValue) {
  test::TempDir dir;
  const fs::path file = dir.path() / "save.sqlite3";
  SaveRecord so(SaveStore::open(dir.str()));
  so.setInt(key::lev, 3);
  so.setFlag("m4", true);
  ASSERT_TRUE(so.flush());
  for (const char* s : {"", "-wal", "-shm"}) fs::remove(file.string() + s);
  so.setInt(key::expp, 11);
  EXPECT_TRUE(so.flush());
  SaveRecord back(SaveStore::open(dir.str()));
  EXPECT_EQ(back.getInt(key::lev), 3);
  EXPECT_TRUE(back.getFlag("m4"));
  EXPECT_EQ(back.getInt(key::expp), 11);
}

TEST(SaveFailures, AFullDiskReportsTheWriteNotDoneAndTheNextFlushWritesIt) {
  test::TempDir dir;
  const int code = inChild(
      [&] {
        signal(SIGXFSZ, SIG_IGN);
        SaveRecord so(SaveStore::open(dir.str()));
        so.setInt(key::lev, 1);
        CHILD_CHECK(so.flush());
        rlimit small{0, RLIM_INFINITY};
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        small.rlim_max = old.rlim_max;
        CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &small) == 0);  // no file may grow
        for (int i = 0; i < 300; ++i) so.store().set("filler" + std::to_string(i), int64_t{i});
        so.setInt(key::lev, 2);
        CHILD_CHECK(!so.flush());
        CHILD_CHECK(so.getInt(key::lev) == 2);
        CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &old) == 0);
        CHILD_CHECK(so.flush());
        SaveRecord back(SaveStore::open(dir.str()));
        CHILD_CHECK(back.getInt(key::lev) == 2);
        return 0;
      },
      false);
  EXPECT_EQ(code, 0) << "the check on line " << code << " failed";
}

TEST(SaveFailures, AReadOnlyFileOrFolderKeepsTheRecordsProgressInMemory) {
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "read-only folder" : "read-only file");
    test::TempDir dir;
    {
      SaveRecord so(SaveStore::open(dir.str()));
      so.setInt(key::lev, 4);
      so.setFlag(key::ft, true);
      ASSERT_TRUE(so.flush());
    }
    const fs::path file = dir.path() / "save.sqlite3";
    const uintmax_t size = fs::file_size(file);
    // Only the file's owner (root, when the tests run as root) may write it; the game
    // runs as another user. Without root the files are made read-only instead.
    if (geteuid() == 0) {
      fs::permissions(dir.path(), folder ? fs::perms(0755) : fs::perms(0777));
    } else {
      fs::permissions(file, fs::perms(0444));
      if (folder) fs::permissions(dir.path(), fs::perms(0555));
    }
    const int code = inChild(
        [&] {
          SaveRecord so(SaveStore::open(dir.str()));
          CHILD_CHECK(so.store().movedAside().empty());
          CHILD_CHECK(so.getInt(key::lev) == 4);  // the record's progress, not a new game
          CHILD_CHECK(so.getFlag(key::ft));
          so.setInt(key::lev, 5);
          CHILD_CHECK(!so.flush());  // never reported as done
          CHILD_CHECK(so.getInt(key::lev) == 5);
          return 0;
        },
        true);
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(file, fs::perms(0644));
    EXPECT_EQ(code, 0) << "the check on line " << code << " failed";
    EXPECT_EQ(fs::file_size(file), size);
    EXPECT_EQ(SaveRecord(SaveStore::open(dir.str())).getInt(key::lev), 4);
  }
}

TEST(SaveFailures, AFileLockedAtStartIsNotDamagedAndNotWrittenOver) {
  test::TempDir dir;
  const fs::path file = dir.path() / "save.sqlite3";
  {
    SaveRecord so(SaveStore::open(dir.str()));
    so.setInt(key::lev, 6);
    ASSERT_TRUE(so.flush());
  }
  // Another program holds the file exclusively (in its own journal mode): it cannot
  // even be read.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  {
    auto store = SaveStore::open(dir.str());
    EXPECT_TRUE(store->movedAside().empty());
    EXPECT_TRUE(store->inMemory());
    SaveRecord so(std::move(store));
    EXPECT_EQ(so.getInt(key::lev), 0);  // a fresh record in memory
    so.setInt(key::lev, 1);
    EXPECT_FALSE(so.flush());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(so.flush());  // a fresh record never replaces the one it could not read
  }
  EXPECT_EQ(SaveRecord(SaveStore::open(dir.str())).getInt(key::lev), 6);
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().string().find(".damaged-"), std::string::npos) << e.path();
}

TEST(SaveFailures, TheRunnersSetAnswersOkOnlyWhenTheValueReachedTheFile) {
  test::TempDir dir;
  ScenarioRunner r(test::runnerOptions(dir.str()));
  EXPECT_EQ(r.exec("set lev 2"), "ok");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "save.sqlite3").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(r.exec("set lev 3"),
            "error: the save record could not be written; the value is kept "
            "in memory");
  EXPECT_EQ(saveOf(r)["lev"], 3);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(r.exec("set expp 1"), "ok");
  EXPECT_EQ(SaveRecord(SaveStore::open(dir.str())).getInt(key::lev), 3);
}

// [SECTION] One game per data folder

TEST(OneGamePerFolder, ASecondCopyIsRefusedWithAMessage) {
  test::TempDir dir;
  ScenarioRunner first(test::runnerOptions(dir.str()));
  EXPECT_EQ(first.exec("set lev 2"), "ok");
  const int code = inChild(
      [&] {
        try {
          ScenarioRunner second(test::runnerOptions(dir.str()));
        } catch (const FolderInUse& e) {
          return std::string(e.what()).find(dir.str()) != std::string::npos ? 0 : 2;
        } catch (...) {
          return 3;
        }
        return 1;  // a second copy started
      },
      false);
  EXPECT_EQ(code, 0);
}

TEST(OneGamePerFolder, TheFolderIsFreeAgainWhenTheGameEnds) {
  test::TempDir dir;
  { ScenarioRunner first(test::runnerOptions(dir.str())); }
  const int code = inChild(
      [&] {
        try {
          ScenarioRunner second(test::runnerOptions(dir.str()));
          return second.exec("set lev 1") == "ok" ? 0 : 2;
        } catch (...) {
          return 1;
        }
      },
      false);
  EXPECT_EQ(code, 0);
}

// [SECTION] Records the runner reads

TEST(RunnerBounds, RowsWithANullKeyOrWrongKindsDoNotBreakState) {
  Record rec(
      "INSERT INTO record VALUES(NULL, 5),(x'6c6576', 3),('lev', 'x'),('cu', x'01'),"
      "('co', NULL),('stray', 7);");
  ScenarioRunner r(test::runnerOptions(rec.dir.str()));
  const json s = json::parse(r.exec("state"));
  EXPECT_FALSE(s["save"].contains("lev"));
  EXPECT_EQ(s["save"]["stray"], 7);
  EXPECT_EQ(r.game().save().getInt(key::cu), 0);
}

TEST(RunnerBounds, OutOfRangeNumbersAnswerAnErrorAtOnce) {
  test::TempDir dir;
  ScenarioRunner r(test::runnerOptions(dir.str()));
  const std::vector<std::string> errors = {"set lev 1e10",
                                           "set lev -2147483649",
                                           "set cu 1e300",
                                           "clock 1e17",
                                           "clock -1e17",
                                           "tick 99999999999",
                                           "wait 1e14",
                                           "wait 1e300",
                                           "drag 1 2 3 4 999999999999",
                                           "tick 1000001",
                                           "tick 9999999999999999999999"};
  for (const std::string& cmd : errors) {
    const std::string answer = r.exec(cmd);
    EXPECT_EQ(answer.rfind("error: ", 0), 0u) << cmd << " -> " << answer;
    EXPECT_EQ(answer.find('\n'), std::string::npos) << cmd;
  }
  EXPECT_EQ(json::parse(r.exec("state"))["tick"], 0);
  for (const char* cmd : {"set lev 2147483647", "set lev -2147483648", "clock 1e9", "tick 3"})
    EXPECT_EQ(r.exec(cmd), "ok") << cmd;
}

TEST(RunnerBounds, TheEventLogKeepsItsNewestEntriesAndCountsTheDropped) {
  EventLog log;
  for (int i = 0; i < 25'000; ++i) log.add({{"type", "effect"}, {"n", i}});
  EXPECT_LE(log.peek().size(), EventLog::kLimit);
  const auto entries = log.take();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front()["type"], "dropped");
  const size_t dropped = entries.front()["count"];
  EXPECT_EQ(dropped + entries.size() - 1, 25'000u);
  EXPECT_EQ(entries.back()["n"], 24'999);
  EXPECT_TRUE(log.take().empty());
}

// [SECTION] Layout files that stop start-up

// A copy of the game's data files with one layout file changed.
struct Assets {
  test::TempDir dir;
  Assets() {
    const fs::path src = build::kSourceAssetsDir;
    for (const auto& e : fs::directory_iterator(src)) {
      if (e.path().filename() == "layout") {
        fs::copy(e.path(), dir.path() / "layout", fs::copy_options::recursive);
      } else {
        fs::create_directory_symlink(e.path(), dir.path() / e.path().filename());
      }
    }
  }
  fs::path layout(const std::string& name) const { return dir.path() / "layout" / name; }
  std::string startError() const {
    test::TempDir data;
    GameConfig o = test::runnerOptions(data.str());
    o.assetsDir = dir.str();
    try {
      ScenarioRunner r(o);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

TEST(LayoutFiles, AMissingFileOrScreenStopsStartUpNamingIt) {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(fs::path(build::kSourceAssetsDir) / "layout"))
    files.push_back(e.path().filename().string());
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    {
      Assets a;
      fs::remove(a.layout(f));
      const std::string error = a.startError();
      EXPECT_NE(error.find(f), std::string::npos) << error;
    }
    Assets a;
    json j = json::parse(std::ifstream(a.layout(f)));
    if (!j.contains("extend")) continue;
    j.erase("extend");
    if (!j.contains("symbols")) continue;
    std::ofstream(a.layout(f)) << j.dump();
    const std::string error = a.startError();
    EXPECT_NE(error, "") << "started without the extend entry";
    EXPECT_NE(error.find("MainTimeline"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace pomrin
