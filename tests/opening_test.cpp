// The opening: its transition, its fourteen lines, and the fresh play-through it starts.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/node.h"
#include "shell/main_timeline.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

using test::release;
using test::saveOf;
using test::screenOf;

std::vector<std::string> openingLines() {
  std::ifstream in(std::string(build::kSourceAssetsDir) + "/story/op.json");
  const json doc = json::parse(in);
  std::vector<std::string> out;
  for (const json& line : doc["lines"]) out.push_back(line["text"].get<std::string>());
  return out;
}

Clip* opening(ScenarioRunner& runner) {
  return dynamic_cast<Clip*>(runner.stage().rootClip()->child("op"));
}

std::string shownLine(ScenarioRunner& runner) {
  auto* field = dynamic_cast<TextField*>(runner.find("op/textBox/myField"));
  return field ? field->text() : "<no line>";
}

// Runs ticks to the start-up's move to `op` (the tick that creates the opening).
void startToOpening(ScenarioRunner& runner) {
  for (int i = 0; i < 30 && screenOf(runner) != "op"; ++i) test::ok(runner, "tick 1");
  ASSERT_EQ(screenOf(runner), "op");
}

TEST(Opening, TransitionTakesSixtyFramesAndIgnoresReleases) {
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  startToOpening(runner);
  Clip* op = opening(runner);
  ASSERT_NE(op, nullptr);
  auto* trans = dynamic_cast<Clip*>(op->child("trans"));
  ASSERT_NE(trans, nullptr);
  EXPECT_EQ(trans->symbolName(), "シンボル703_4");
  // Created during the tick that opened the screen: frame n after n-1 more ticks.
  for (int t = 1; t <= 58; ++t) {
    test::ok(runner, "tick 1");
    release(runner);
    ASSERT_EQ(op->currentFrame(), 1) << "tick " << t;
    ASSERT_EQ(trans->currentFrame(), t + 1);
  }
  const json before = saveOf(runner);
  test::ok(runner, "tick 1");  // the transition's 60th frame
  EXPECT_EQ(op->currentFrame(), 2);
  EXPECT_EQ(op->child("trans"), nullptr);
  EXPECT_EQ(saveOf(runner), before);
  // The first line starts at once, typed from an empty field.
  EXPECT_EQ(shownLine(runner), "");
  test::ok(runner, "wait 100");
  EXPECT_EQ(shownLine(runner), openingLines()[0].substr(0, std::string("「ぷ").size()));
}

TEST(Opening, FourteenLinesThenTheStoryResetAndTheGrowthScreen) {
  const std::vector<std::string> lines = openingLines();
  ASSERT_EQ(lines.size(), 14u);
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> before;  // key, value written first
  };
  const std::vector<Case> cases = {
      {"fresh install", {}},
      {"replay before the hint was closed",
       {{"ft", "false"},
        {"lev", "2"},
        {"expp", "31"},
        {"cu", "1"},
        {"pa", "1"},
        {"mod", "6"},
        {"gen", "6"}}},
      {"after an ending",
       {{"ft", "true"},
        {"endf", "true"},
        {"endn", "4"},
        {"m19", "true"},
        {"m7", "true"},
        {"lev", "6"},
        {"expp", "420"},
        {"cu", "5"},
        {"pa", "1"},
        {"co", "0"},
        {"mod", "19"},
        {"gen", "16"},
        {"exppp", "12"},
        {"soundd", "true"},
        {"mcunt", "3"},
        {"num", "7"}}},
  };
  const std::set<std::string> reset = {"lev", "expp", "cu", "pa", "co", "mod", "gen"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    ScenarioRunner runner(test::runnerOptions(dir.str()));
    for (const auto& [k, v] : c.before) ASSERT_EQ(runner.exec("set " + k + " " + v), "ok");
    if (c.before.size() && c.before[0].second == "true") {
      // ft already true: the opening comes after the ending screen's play-again button.
      test::ok(runner, "tick 20");
      static_cast<MainTimeline&>(*runner.stage().rootClip()).gotoScreen("op");
    } else {
      startToOpening(runner);
    }
    const json start = saveOf(runner);
    Clip* op = opening(runner);
    ASSERT_NE(op, nullptr);
    const bool opfAtStart = rootOf(*op).opf;
    test::ok(runner, "tick 60");
    ASSERT_EQ(op->currentFrame(), 2);
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE("line " + std::to_string(i + 1));
      ASSERT_EQ(op->currentFrame(), static_cast<int>(i) + 2);
      release(runner);  // completes the line being typed
      EXPECT_EQ(shownLine(runner), lines[i]);
      EXPECT_EQ(op->currentFrame(), static_cast<int>(i) + 2);
      // Nothing is written before the closing frame.
      EXPECT_EQ(saveOf(runner), start);
      EXPECT_EQ(rootOf(*op).opf, opfAtStart);
      release(runner);  // ends it
    }
    EXPECT_EQ(screenOf(runner), "game");
    EXPECT_FALSE(static_cast<MainTimeline&>(*runner.stage().rootClip()).opf);
    // The story reset is stored, on disk as well; every other key is kept as it was.
    SaveRecord disk(SaveStore::open(dir.str()));
    const json after = saveOf(runner);
    for (const char* k : {"lev", "expp", "cu", "pa", "co"}) {
      EXPECT_EQ(after[k], 0) << k;
      EXPECT_EQ(disk.getInt(*KeyLookup::whole(k)), 0) << k;
    }
    for (const char* k : {"mod", "gen"}) {
      EXPECT_EQ(after[k], 1) << k;
      EXPECT_EQ(disk.getInt(*KeyLookup::whole(k)), 1) << k;
    }
    for (const auto& [k, v] : c.before) {
      if (!reset.count(k)) {
        EXPECT_EQ(after[k], start[k]) << k;
      }
    }
    // `ft` is never written by the opening.
    EXPECT_EQ(after.contains("ft"), start.contains("ft"));
    if (start.contains("ft")) {
      EXPECT_EQ(after["ft"], start["ft"]);
    }
  }
}

TEST(Opening, LeavingDuringTheOpeningStoresNothing) {
  test::TempDir dir;
  json before;
  {
    ScenarioRunner runner(test::runnerOptions(dir.str()));
    test::ok(runner, "set lev 3");
    test::ok(runner, "set expp 77");
    startToOpening(runner);
    before = saveOf(runner);
    test::ok(runner, "tick 60");
    for (int i = 0; i < 13; ++i) {
      release(runner);
      release(runner);
    }
    release(runner);  // the last line is complete but not ended
    EXPECT_EQ(screenOf(runner), "op");
  }  // the app is killed here
  ScenarioRunner again(test::runnerOptions(dir.str()));
  startToOpening(again);
  EXPECT_EQ(opening(again)->currentFrame(), 1);
  EXPECT_EQ(saveOf(again)["lev"], 3);
  EXPECT_EQ(saveOf(again)["expp"], 77);
}

}  // namespace
}  // namespace pomrin
