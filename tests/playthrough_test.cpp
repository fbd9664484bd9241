// Whole play-throughs through the real game, headless, as a player would drive them:
// the opening, the growth screen and its level-ups, six choices, the ending the
// counters give, the `ending` screen and the next play-through's opening.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "growth/growth_screen.h"
#include "story/event_scene.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

class Player {
 public:
  Player() : runner_(test::runnerOptions(dir_.str())) {}

  json state() { return test::query(runner_, "state"); }
  std::string screen() { return state()["screen"]; }
  ScenarioRunner& runner() { return runner_; }

  // One release anywhere, away from every button, then a few ticks.
  void release() {
    test::ok(runner_, "down 320 120");
    test::ok(runner_, "up 320 120");
    test::ok(runner_, "tick 2");
  }

  // On the growth screen: fills the bar (as swiped items would) and waits for the
  // level-up to leave for the next screen.
  std::string levelUp() {
    auto* g = dynamic_cast<GrowthScreen*>(runner_.find("game"));
    if (!g) return "";
    g->expp = GrowthScreen::needOf(g->lev);
    for (int i = 0; i < 400 && screen() == "game"; ++i) test::ok(runner_, "tick 1");
    return screen();
  }

  // In an event scene: releases until the choice, presses the button, releases
  // through the reaction lines until the growth screen shows again.
  void playScene(const std::string& button) {
    const std::string name = screen();
    auto* scene = dynamic_cast<EventScene*>(runner_.find(name));
    ASSERT_NE(scene, nullptr) << name;
    for (int i = 0; i < 200 && scene->currentFrame() != scene->choiceFrame(); ++i) release();
    ASSERT_EQ(scene->currentFrame(), scene->choiceFrame()) << name;
    if (name == "def") test::ok(runner_, "tap def/tyu2/cmwind_btn");
    ASSERT_EQ(runner_.exec("tap " + name + "/" + button + "btn"), "ok") << name;
    for (int i = 0; i < 200 && screen() == name; ++i) release();
    ASSERT_EQ(screen(), "game") << name;
    test::ok(runner_, "tick 2");  // the growth screen sets itself up
  }

  // Releases until the screen changes (the opening, an ending, the epilogue).
  void releaseUntilLeft(int limit = 400) {
    const std::string name = screen();
    for (int i = 0; i < limit && screen() == name; ++i) release();
  }

 private:
  test::TempDir dir_;
  ScenarioRunner runner_;
};

TEST(Playthrough, FromAFreshRecordThroughSixChoicesToTheirEndingAndTheNextOpening) {
  struct Case {
    const char* name;
    std::vector<std::string> choices;
    std::vector<std::string> scenes;  // the scenes the level-ups open
    std::string ending;
  };
  const std::vector<Case> cases = {
      {"all cute",
       {"cu", "cu", "cu", "cu", "cu", "cu"},
       {"def", "cu1", "cu2", "cu3", "cu4", "cu5"},
       "end1"},
      {"five cute",
       {"pa", "cu", "cu", "cu", "cu", "cu"},
       {"def", "pa1", "cu2", "cu3", "cu4", "cu5"},
       "end3"},
      {"mixed",
       {"co", "pa", "cu", "co", "pa", "pa"},
       {"def", "co1", "pa2", "cu3", "co4", "pa5"},
       "end4"},
      {"all cool",
       {"co", "co", "co", "co", "co", "co"},
       {"def", "co1", "co2", "co3", "co4", "co5"},
       "end8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player p;
    test::ok(p.runner(), "tick 16");
    ASSERT_EQ(p.screen(), "op");
    test::ok(p.runner(), "tick 60");  // the opening's transition
    p.releaseUntilLeft();
    ASSERT_EQ(p.screen(), "game");
    test::ok(p.runner(), "tick 2");
    EXPECT_EQ(p.runner().exec("tap game/tyu1/cmwind_btn"), "ok");
    for (size_t level = 0; level < 6; ++level) {
      ASSERT_EQ(p.levelUp(), c.scenes[level]) << "level " << level;
      test::ok(p.runner(), "tick 30");  // the scene's opening transition
      p.playScene(c.choices[level]);
      EXPECT_EQ(p.state()["save"]["lev"], static_cast<int>(level) + 1);
    }
    json save = p.state()["save"];
    EXPECT_EQ(save["cu"].get<int>() + save["pa"].get<int>() + save["co"].get<int>(), 6);
    ASSERT_EQ(p.levelUp(), c.ending);
    EXPECT_EQ(p.state()["save"]["endn"], 1);
    EXPECT_EQ(p.state()["save"]["m" + std::to_string(16 + (c.ending.back() - '0'))], true);
    p.releaseUntilLeft(600);
    ASSERT_EQ(p.screen(), "ending");
    save = p.state()["save"];
    EXPECT_EQ(save["lev"], 0);  // the story reset is stored before any press
    EXPECT_EQ(save["mod"], 1);
    EXPECT_EQ(save["endn"], 1);
    EXPECT_EQ(p.runner().exec("tap rebBtn"), "ok");
    test::ok(p.runner(), "tick 2");
    EXPECT_EQ(p.runner().exec("tap serect1Btn"), "ok");
    test::ok(p.runner(), "tick 2");
    EXPECT_EQ(p.screen(), "op");
    EXPECT_EQ(p.state()["save"]["endf"], true);
  }
}

TEST(Playthrough, TheNinthDistinctEndingLeadsToTheEpilogueAndBackToTheGrowthScreen) {
  Player p;
  for (int m = 17; m <= 24; ++m) test::ok(p.runner(), "set m" + std::to_string(m) + " true");
  for (const char* s :
       {"set endn 8", "set ft true", "set lev 6", "set mod 14", "set gen 14", "set cu 1",
        "set pa 1", "set co 4", "set cp 1", "set num 0", "set oldtime 1700000000"}) {
    test::ok(p.runner(), s);
  }
  test::ok(p.runner(), "tick 18");
  ASSERT_EQ(p.levelUp(), "end9");  // cu 1, pa 1: ending 9, the last one not yet seen
  EXPECT_EQ(p.state()["save"]["endn"], 9);
  p.releaseUntilLeft(600);
  ASSERT_EQ(p.screen(), "ending2");
  // Through the epilogue: its lines, the pa reply, the closing frame's "later" button.
  for (int i = 0; i < 400 && p.screen() == "ending2"; ++i) {
    if (p.runner().exec("tap ending2/pabtn") == "ok" ||
        p.runner().exec("tap ending2/cmwd_btn") == "ok") {
      test::ok(p.runner(), "tick 2");
    } else {
      p.release();
    }
  }
  ASSERT_EQ(p.screen(), "game");
  json save = p.state()["save"];
  EXPECT_EQ(save["lev"], 0);
  EXPECT_EQ(save["mod"], 1);
  EXPECT_EQ(save["endn"], 9);
  EXPECT_EQ(save["m25"], true);
}

}  // namespace
}  // namespace pomrin
