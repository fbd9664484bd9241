// The epilogue: its lines, the two-way choice, both branches and the closing frame.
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
using test::stateOf;

// The path comes from the build's source assets directory, so the expected texts are read from the
// story file itself; a file that cannot be opened makes the parse throw and fails the test.
json epilogueFile() {
  std::ifstream in(std::string(build::kSourceAssetsDir) + "/story/ending2.json");
  return json::parse(in);
}

// Takes the queued events and keeps the addresses of the "open" ones in their order; the other
// events taken along with them are dropped.
std::vector<std::string> opened(ScenarioRunner& runner) {
  std::vector<std::string> out;
  for (const json& e : runner.events().take()) {
    if (e["type"] == "open") out.push_back(e["address"]);
  }
  return out;
}

// Each case gets its own directory and runner, so the reset stored by one case cannot reach the
// next.
TEST(Epilogue, BothBranchesEndInTheStoryResetAndTheGrowthScreen) {
  const json lines = epilogueFile();
  const json cfg = [] {
    std::ifstream in(std::string(build::kSourceAssetsDir) + "/config/links.json");
    return json::parse(in);
  }();
  struct Case {
    const char* choice;  // cubtn or pabtn
    const char* leave;   // rebBtn or cmwd_btn
    const char* device;
    std::vector<std::string> opens;
  };
  const std::vector<Case> cases = {
      {"cubtn", "rebBtn", "Android", {cfg["review"]["other"]}},
      {"cubtn", "cmwd_btn", "iOS", {}},
      {"pabtn", "rebBtn", "iOS", {cfg["review"]["ios"]}},
      {"pabtn", "cmwd_btn", "Android", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + ", " + c.leave + " on " + c.device);
    test::TempDir dir;
    ScenarioRunner runner(test::runnerOptions(dir.str()));
    // mod, gen, lev, expp and pa start away from their reset values, so the closing frame has
    // something visible to change.
    for (const char* set :
         {"set ft true", "set endn 9", "set endf true", "set lev 6", "set expp 410", "set cu 0",
          "set pa 6", "set co 0", "set mod 21", "set gen 15", "set m21 true", "set m3 true",
          "set exppp 5", "set soundd true"}) {
      ASSERT_EQ(runner.exec(set), "ok");
    }
    test::ok(runner, std::string("device ") + c.device);
    test::ok(runner, "tick 20");
    auto& main = static_cast<MainTimeline&>(*runner.stage().rootClip());
    main.gotoScreen("ending2");
    auto* epi = dynamic_cast<Clip*>(main.child("ending2"));
    ASSERT_NE(epi, nullptr);
    EXPECT_EQ(epi->symbolName(), "シンボル1059_257");
    const NodeId epiId = epi->id();
    // Baseline for every later comparison: the record must equal it until the closing frame, and
    // the kept keys must still match it afterwards.
    const json start = saveOf(runner);
    // Looked up again on each call, so no pointer to the field is held across a frame change.
    auto field = [&] { return dynamic_cast<TextField*>(runner.find("ending2/textBox/myField")); };
    // Plays one line per frame: the first release completes the text, the second moves on. A run
    // therefore ends on firstFrame plus its line count; "before" starts at 2 and must reach 14, so
    // it holds 12 lines.
    auto playRun = [&](const json& run, int firstFrame) {
      for (size_t i = 0; i < run.size(); ++i) {
        ASSERT_EQ(epi->currentFrame(), firstFrame + static_cast<int>(i));
        ASSERT_TRUE(epi->child("textBox")->visible);
        release(runner);
        ASSERT_NE(field(), nullptr);
        EXPECT_EQ(field()->text(), run[i]["text"].get<std::string>());
        EXPECT_EQ(saveOf(runner), start);
        release(runner);
      }
    };

    // The transition: releases do nothing until it moves the epilogue to frame 2.
    for (int t = 0; t < 29; ++t) {
      ASSERT_EQ(epi->currentFrame(), 1);
      release(runner);
      test::ok(runner, "tick 1");
    }
    playRun(lines["before"], 2);

    // The choice: the box hidden, two captioned buttons; releases elsewhere do nothing.
    ASSERT_EQ(epi->currentFrame(), 14);
    EXPECT_FALSE(epi->child("textBox")->visible);
    for (const char* b : {"cubtn", "pabtn"}) {
      auto* caption =
          dynamic_cast<TextField*>(runner.find(std::string("ending2/") + b + "/caption"));
      ASSERT_NE(caption, nullptr);
      // The first two characters of the button name are the key of its caption: "cubtn" gives
      // "cu".
      EXPECT_EQ(caption->text(), lines["choices"][std::string(b, 2)].get<std::string>());
    }
    release(runner);
    test::ok(runner, "tick 30");
    EXPECT_EQ(epi->currentFrame(), 14);
    ASSERT_EQ(runner.exec(std::string("tap ") + c.choice), "ok");
    EXPECT_EQ(saveOf(runner), start);  // the choice writes nothing

    if (std::string(c.choice) == "cubtn") {
      EXPECT_EQ(epi->currentLabel(), "end1");
      playRun(lines["cu"], 15);
      // Frame 21: no line; releases do nothing; the animation moves on after 30 frames.
      ASSERT_EQ(epi->currentFrame(), 21);
      for (int t = 0; t < 29; ++t) {
        release(runner);
        test::ok(runner, "tick 1");
        // Frame 21 is already showing before the first tick, so the 29th tick (t = 28) brings its
        // 30th frame and the move to 22.
        ASSERT_EQ(epi->currentFrame(), t < 28 ? 21 : 22);
      }
      playRun(lines["cu_after"], 22);
      // Frame 24: the closing picture; deaf for its 90 frames, then one release.
      ASSERT_EQ(epi->currentFrame(), 24);
      // The release comes before each tick, so all 89 are ignored; only the one after the loop, on
      // the 90th frame, leads on to frame 30.
      for (int t = 0; t < 89; ++t) {
        release(runner);
        ASSERT_EQ(epi->currentFrame(), 24);
        test::ok(runner, "tick 1");
      }
      EXPECT_EQ(saveOf(runner), start);
      release(runner);
    } else {
      EXPECT_EQ(epi->currentLabel(), "end2");
      playRun(lines["pa"], 25);
    }

    // The closing frame: the reset is stored at once; the other keys are kept.
    ASSERT_EQ(epi->currentFrame(), 30);
    EXPECT_EQ(epi->currentLabel(), "end3");
    const json after = saveOf(runner);
    // Opened while the runner is still alive, so the values read must already be on disk and not
    // written at shutdown.
    SaveRecord disk(SaveStore::open(dir.str()));
    for (const char* k : {"lev", "expp", "cu", "pa", "co"}) {
      EXPECT_EQ(after[k], 0) << k;
      EXPECT_EQ(disk.getInt(*KeyLookup::whole(k)), 0) << k;
    }
    for (const char* k : {"mod", "gen"}) {
      EXPECT_EQ(after[k], 1) << k;
      EXPECT_EQ(disk.getInt(*KeyLookup::whole(k)), 1) << k;
    }
    // Indexing a const json requires the key to exist, so each name here must be present in both
    // snapshots, including ct and oldtime, which the test never sets.
    for (const char* k : {"ft", "endn", "endf", "m21", "m3", "exppp", "soundd", "ct", "oldtime"}) {
      EXPECT_EQ(after[k], start[k]) << k;
    }
    // Empties the queue so that opened() below sees only what the leaving button causes.
    runner.events().take();
    test::ok(runner, "tick 30");
    EXPECT_EQ(screenOf(runner), "ending2");
    ASSERT_EQ(runner.exec(std::string("tap ") + c.leave), "ok");
    EXPECT_EQ(opened(runner), c.opens);
    EXPECT_EQ(screenOf(runner), "game");
    // Checked by id because epi must not be used once the clip is gone.
    EXPECT_FALSE(runner.stage().isAlive(epiId));
  }
}

TEST(Epilogue, TheAppClosedBeforeTheClosingFrameKeepsTheFinishedPlayThrough) {
  test::TempDir dir;
  {
    // The inner block destroys the runner before the record is read back, which stands for closing
    // the app.
    ScenarioRunner runner(test::runnerOptions(dir.str()));
    for (const char* set : {"set ft true", "set endn 9", "set lev 6", "set expp 400", "set mod 24"})
      test::ok(runner, set);
    test::ok(runner, "tick 20");
    static_cast<MainTimeline&>(*runner.stage().rootClip()).gotoScreen("ending2");
    test::ok(runner, "tick 29");
    // Two releases for each of the 12 lines before the choice.
    for (int i = 0; i < 24; ++i) release(runner);
    test::ok(runner, "tap pabtn");
    // Four lines take eight releases from frame 25 to 29; the ninth only completes the fifth line,
    // so frame 30 and its reset are not reached.
    for (int i = 0; i < 9; ++i) release(runner);  // the last pa line is complete, not ended
    EXPECT_EQ(static_cast<Clip*>(runner.stage().rootClip()->child("ending2"))->currentFrame(), 29);
  }
  SaveRecord disk(SaveStore::open(dir.str()));
  EXPECT_EQ(disk.getInt(key::lev), 6);
  EXPECT_EQ(disk.getInt(key::mod), 24);
  EXPECT_EQ(disk.getInt(key::expp), 400);
}

}  // namespace
}  // namespace pomrin
