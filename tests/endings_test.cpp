// The nine ending scenes, their closing clip's routing, and the `ending` screen.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/node.h"
#include "outside/link_settings.h"
#include "shell/main_timeline.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

json stateOf(ScenarioRunner& runner) { return test::query(runner, "state"); }
json saveOf(ScenarioRunner& runner) { return stateOf(runner)["save"]; }
std::string screenOf(ScenarioRunner& runner) { return stateOf(runner)["screen"]; }
// The cast is unchecked, so the stage's root has to be a MainTimeline.
MainTimeline& mainOf(ScenarioRunner& runner) {
  return static_cast<MainTimeline&>(*runner.stage().rootClip());
}

// Press and release arrive with no tick between or after them, so no game time passes and a frame
// change seen after this call comes from the release alone.
void release(ScenarioRunner& runner) {
  runner.stage().pointerDown(320, 300);
  runner.stage().pointerUp(320, 300);
}

// A missing or unreadable file gives the parser empty input, and json::parse then throws, which
// fails the calling test.
json storyFile(const std::string& screen) {
  std::ifstream in(std::string(build::kSourceAssetsDir) + "/story/" + screen + ".json");
  return json::parse(in);
}

// Taking the events also empties the log, so a second call reports only the addresses opened since
// the first.
std::vector<std::string> opened(ScenarioRunner& runner) {
  std::vector<std::string> out;
  for (const json& e : runner.events().take()) {
    if (e["type"] == "open") out.push_back(e["address"]);
  }
  return out;
}

// A runner on the growth screen with a finished play-through stored, as the level-up
// leaves it before an ending.
std::unique_ptr<ScenarioRunner> finishedRun(const test::TempDir& dir, int endn) {
  // The stored lev, expp, cu, pa, mod and gen all differ from what the `ending` screen resets them
  // to, so a test can see the reset happen. endf starts true; a test that wants to see it become
  // true must set it to false first.
  auto runner = std::make_unique<ScenarioRunner>(test::runnerOptions(dir.str()));
  for (const char* set : {"set ft true", "set lev 6", "set expp 400", "set cu 4", "set pa 2",
                          "set co 0", "set mod 18", "set gen 14", "set m18 true", "set m5 true",
                          "set endf true", "set exppp 3", "set soundd true", "set mcunt 2"}) {
    // ASSERT macros return without a value, so a function with a result has to use EXPECT.
    EXPECT_EQ(runner->exec(set), "ok") << set;
  }
  test::ok(*runner, "set endn " + std::to_string(endn));
  test::ok(*runner, "tick 20");
  return runner;
}

// `pause` is a frame number, and the length of both runs follows from it. The first run fills
// frames 2 to pause - 1, the second pause + 1 to frames - 1, and the last frame holds the closing
// clip. For end1 (9 frames, pause 5) that is lines on 2-4 and on 6-8, with the closing clip on 9.
struct Ending {
  const char* screen;
  const char* symbol;
  int frames, pause;
};
const std::vector<Ending> kEndings = {
    {"end1", "シンボル684_244", 9, 5},   {"end2", "シンボル685_247", 12, 9},
    {"end3", "シンボル686_248", 11, 6},  {"end4", "シンボル687_249", 10, 7},
    {"end5", "シンボル688_250", 9, 6},   {"end6", "シンボル602_251", 10, 8},
    {"end7", "シンボル604_252", 13, 11}, {"end8", "シンボル606_253", 13, 11},
    {"end9", "シンボル1026_254", 10, 6},
};

TEST(Endings, EveryEndingPlaysItsRunsPauseAndClosingClipThenRoutesByEndn) {
  // endn when the scene is left -> the screen that follows.
  const std::vector<std::pair<int, const char*>> routes = {
      {1, "ending"}, {9, "ending2"}, {0, "ending"},  {8, "ending"}, {9, "ending2"},
      {5, "ending"}, {9, "ending2"}, {10, "ending"}, {2, "ending"}};
  for (size_t n = 0; n < kEndings.size(); ++n) {
    const Ending& e = kEndings[n];
    // Routes pair with endings by position, so the two lists need the same length. The endn values
    // differ from the scene's own number, which shows that the stored count picks the next screen;
    // 8 and 10, on both sides of 9, lead to `ending`.
    const auto [endn, next] = routes[n];
    SCOPED_TRACE(std::string(e.screen) + " with endn " + std::to_string(endn));
    test::TempDir dir;
    auto runner = finishedRun(dir, endn);
    mainOf(*runner).gotoScreen(e.screen);
    auto* scene = dynamic_cast<Clip*>(runner->stage().rootClip()->child(e.screen));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->symbolName(), e.symbol);
    EXPECT_EQ(scene->totalFrames(), e.frames);
    const json start = saveOf(*runner);
    // Leaving the scene frees the clip, so its id is kept to ask about it afterwards without
    // touching the pointer.
    const NodeId sceneId = scene->id();
    // The field is looked up on every call, since a frame change may have replaced or removed the
    // box.
    auto field = [&] {
      return dynamic_cast<TextField*>(runner->find(std::string(e.screen) + "/textBox/myField"));
    };

    // The opening transition: releases do nothing; the 30th frame moves to frame 2.
    for (int t = 0; t < 29; ++t) {
      // Frame 1 is already showing before the first tick, so the 29th tick brings the 30th frame
      // and the move to frame 2.
      ASSERT_EQ(scene->currentFrame(), 1);
      release(*runner);
      test::ok(*runner, "tick 1");
    }
    ASSERT_EQ(scene->currentFrame(), 2);

    const json lines = storyFile(e.screen);
    // A failed ASSERT in here leaves only the lambda, not the test; the frame check after each run
    // is what stops the test then.
    auto playRun = [&](const json& run, int firstFrame) {
      for (size_t i = 0; i < run.size(); ++i) {
        ASSERT_EQ(scene->currentFrame(), firstFrame + static_cast<int>(i));
        EXPECT_FALSE(scene->playing());
        // No tick has run since the line began, so the full text below can only come from this
        // release, not from typing.
        release(*runner);  // completes
        ASSERT_NE(field(), nullptr);
        EXPECT_EQ(field()->text(), run[i]["text"].get<std::string>());
        release(*runner);  // ends
      }
    };
    playRun(lines["first"], 2);
    // The pause frame: no line; releases do nothing; its animation moves on after 30 frames.
    ASSERT_EQ(scene->currentFrame(), e.pause);
    // The release comes before the tick, so the last one still falls on the pause frame. After the
    // final tick it would complete the first line of the second run and upset playRun's count.
    for (int t = 0; t < 29; ++t) {
      release(*runner);
      test::ok(*runner, "tick 1");
      ASSERT_EQ(scene->currentFrame(), t < 28 ? e.pause : e.pause + 1) << "tick " << t + 1;
    }
    playRun(lines["second"], e.pause + 1);

    // The last frame: the closing clip runs 90 frames, deaf to releases.
    ASSERT_EQ(scene->currentFrame(), e.frames);
    auto* closing = dynamic_cast<Clip*>(scene->child("closing"));
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->symbolName(), "シンボル984_246");
    // The clip starts on frame 1, so 89 ticks bring it to frame 90. The loop's last release falls
    // on frame 89, which leaves the first release on frame 90 to the end of the test.
    for (int t = 0; t < 89; ++t) {
      release(*runner);
      ASSERT_EQ(screenOf(*runner), e.screen) << "closing frame " << closing->currentFrame();
      test::ok(*runner, "tick 1");
    }
    EXPECT_EQ(closing->currentFrame(), 90);
    EXPECT_FALSE(closing->playing());
    // Nothing was stored during the scene.
    EXPECT_EQ(saveOf(*runner), start);
    // Waiting on frame 90 does not leave the scene by itself.
    test::ok(*runner, "tick 10");
    EXPECT_EQ(screenOf(*runner), e.screen);
    // The first release after frame 90 leaves the scene.
    release(*runner);
    EXPECT_EQ(screenOf(*runner), next);
    EXPECT_FALSE(runner->stage().isAlive(sceneId));
  }
}

TEST(Endings, ClosingClipReadsEndnOnItsLastFrame) {
  // The count stored while the clip plays is the one that routes.
  for (const auto& [stored, later, next] : std::vector<std::tuple<int, int, const char*>>{
           {8, 9, "ending2"}, {9, 8, "ending"}, {3, 3, "ending"}, {9, 9, "ending2"}}) {
    SCOPED_TRACE(std::to_string(stored) + " then " + std::to_string(later));
    test::TempDir dir;
    auto runner = finishedRun(dir, stored);
    mainOf(*runner).gotoScreen("end1");
    auto* scene = dynamic_cast<Clip*>(runner->stage().rootClip()->child("end1"));
    scene->gotoAndStop(9);
    // These 40 ticks stop well short of frame 90 and the 60 further down pass it, so endn changes
    // while the clip is still playing. For {8, 9} the later 9 must win and lead to `ending2`.
    test::ok(*runner, "tick 40");
    test::ok(*runner, "set endn " + std::to_string(later));
    test::ok(*runner, "tick 60");
    release(*runner);
    EXPECT_EQ(screenOf(*runner), next);
  }
}

TEST(EndingScreen, StoresTheResetOnEntryAndLeadsThroughReviewToTheOpening) {
  const json cfg = [] {
    std::ifstream in(std::string(build::kSourceAssetsDir) + "/config/links.json");
    return json::parse(in);
  }();
  // `opens` lists the expected addresses in order. They are read from links.json, so a changed
  // address needs no change here. "Apple iOS 18" checks that a longer device name containing iOS
  // also gets the iOS page.
  struct Case {
    const char* device;
    const char* button;  // rebBtn or cmwd_btn
    std::vector<std::string> opens;
  };
  const std::vector<Case> cases = {
      {"Android", "rebBtn", {cfg["review"]["other"]}},
      {"iOS", "rebBtn", {cfg["review"]["ios"]}},
      {"Apple iOS 18", "rebBtn", {cfg["review"]["ios"]}},
      {"Android", "cmwd_btn", {}},
      {"iOS", "cmwd_btn", {}},
  };
  const std::vector<std::string> resetKeys = {"lev", "expp", "cu", "pa", "co", "mod", "gen"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on " + c.device);
    test::TempDir dir;
    auto runner = finishedRun(dir, 4);
    test::ok(*runner, std::string("device ") + c.device);
    // With endf false here, the true found on disk at the end must come from the play-again
    // button.
    test::ok(*runner, "set endf false");
    // The save is read while end2 is showing, so the differences found later arise from entering
    // `ending`.
    mainOf(*runner).gotoScreen("end2");
    const json before = saveOf(*runner);
    mainOf(*runner).gotoScreen("ending");
    auto* screen = dynamic_cast<Clip*>(runner->stage().rootClip()->child("ending"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->symbolName(), "シンボル637_255");
    EXPECT_EQ(screen->currentFrame(), 1);
    // The reset is stored before any press, on disk too; the other keys are kept.
    const json after = saveOf(*runner);
    // A second store opened on the same directory reads what has reached the disk while the runner
    // is still alive.
    SaveRecord disk(SaveStore::open(dir.str()));
    for (const std::string& k : resetKeys) {
      const int expected = (k == "mod" || k == "gen") ? 1 : 0;
      EXPECT_EQ(after[k], expected) << k;
      EXPECT_EQ(disk.getInt(*KeyLookup::whole(k)), expected) << k;
    }
    // The kept keys include endf, which therefore has to stay false on entry.
    for (const auto& [k, v] : before.items()) {
      if (std::find(resetKeys.begin(), resetKeys.end(), k) == resetKeys.end()) {
        EXPECT_EQ(after[k], v) << k;
      }
    }
    // Events from before the press are dropped, so that opened() below reports only what the
    // button caused.
    runner->events().take();
    test::ok(*runner, "tick 30");
    EXPECT_EQ(screen->currentFrame(), 1);

    // Either button leads to the play-again button; only rebBtn opens the review page.
    EXPECT_EQ(runner->exec(std::string("tap ") + c.button), "ok");
    EXPECT_EQ(opened(*runner), c.opens);
    EXPECT_EQ(screen->currentFrame(), 2);
    EXPECT_EQ(runner->find("rebBtn"), nullptr);
    EXPECT_EQ(saveOf(*runner)["endf"], false);

    // Play again: endf stored and flushed, then the opening.
    EXPECT_EQ(runner->exec("tap serect1Btn"), "ok");
    EXPECT_TRUE(SaveRecord(SaveStore::open(dir.str())).getFlag(key::endf));
    EXPECT_EQ(screenOf(*runner), "op");
    EXPECT_TRUE(opened(*runner).empty());
  }
}

TEST(EndingScreen, TheAppClosedOnTheScreenKeepsTheResetAndEndf) {
  test::TempDir dir;
  {
    // The inner block destroys this runner, and the next one shares only the directory with it, so
    // what the next one knows of the play-through comes from disk.
    auto runner = finishedRun(dir, 2);
    test::ok(*runner, "set endf false");
    mainOf(*runner).gotoScreen("ending");
    test::ok(*runner, "tap cmwd_btn");
  }  // killed before the play-again button
  ScenarioRunner again(test::runnerOptions(dir.str()));
  test::ok(again, "tick 30");
  const json s = stateOf(again);
  EXPECT_EQ(s["screen"], "game");
  EXPECT_EQ(s["save"]["lev"], 0);
  EXPECT_EQ(s["save"]["mod"], 1);
  EXPECT_EQ(s["save"]["endf"], false);
}

// An ending's line frames come from its layout's "pause" label: a layout without it, or
// with a run left empty, stops the game at start naming the scene.
TEST(Endings, TheLayoutsPauseLabelPlacesTheRunsAndIsCheckedAtStart) {
  // In turn: no label; a pause on frame 2, where the first run would begin, leaving that run
  // empty; and a pause on frame 8, right before the closing clip on frame 9, leaving no frame for
  // the second run.
  for (const json& labels : {json::object(), json{{"pause", 2}}, json{{"pause", 8}}}) {
    SCOPED_TRACE(labels.dump());
    // The layout is rewritten below, so the test works on a copy and the source assets stay as
    // they are.
    test::TempDir assets;
    for (const char* sub : {"config", "layout", "story"})
      std::filesystem::copy(std::filesystem::path(build::kSourceAssetsDir) / sub,
                            assets.path() / sub, std::filesystem::copy_options::recursive);
    const auto file = assets.path() / "layout" / "endings.json";
    json layout = json::parse(std::ifstream(file));
    layout["symbols"]["シンボル684_244"]["labels"] = labels;  // end1: 9 frames
    // The temporary stream closes at the end of this statement, so the whole layout is on disk
    // before the runner loads it.
    std::ofstream(file) << layout.dump();
    test::TempDir data;
    GameConfig o = test::runnerOptions(data.str());
    o.assetsDir = assets.str();
    try {
      ScenarioRunner runner(o);
      // Reached only if the constructor did not throw; without it, a layout that was accepted
      // would pass the test.
      ADD_FAILURE() << "the game started";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("scene 'end1'"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("'pause'"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace pomrin
