// The level-up: the hold, the carried-over experience, the glide's arrival window, the
// ten blinks, the routing by scene id with the first-visit bookkeeping of endings, and
// the ending table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "growth/cardboard_box.h"
#include "growth/growth_screen.h"
#include "growth/item.h"
#include "shell/main_timeline.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;
constexpr int64_t kNowS = 1'700'000'000;

struct LevelUp {
  test::TempDir dir;
  std::unique_ptr<ScenarioRunner> runner;

  explicit LevelUp(const std::vector<std::string>& sets) {
    runner = std::make_unique<ScenarioRunner>(test::runnerOptions(dir.str()));
    for (const char* s : {"ft true", "cp 1", "num 0", "oldtime 1700000000"})
      test::ok(*runner, std::string("set ") + s);
    for (const std::string& s : sets) EXPECT_EQ(runner->exec("set " + s), "ok") << s;
    test::ok(*runner, "tick 16");
  }
  GrowthScreen* screen() { return dynamic_cast<GrowthScreen*>(runner->find("game")); }
  json state() { return test::query(*runner, "state"); }
  // Ticks until the root clip leaves the growth screen; returns the ticks taken.
  int untilLeft(int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      runner->runTicks(1);
      if (state()["screen"] != "game") return i;
    }
    return -1;
  }
};

TEST(LevelUpEndings, EndingTableIncludingItsTraps) {
  // (cu, pa) -> scene id, for every split of six choices.
  struct Case {
    int cu, pa, id;
  };
  const std::vector<Case> cases = {
      {6, 0, 17}, {5, 0, 19}, {5, 1, 19}, {4, 0, 18}, {4, 2, 18}, {3, 0, 22}, {3, 3, 22},
      {2, 4, 23}, {2, 0, 23}, {1, 5, 20}, {1, 3, 20}, {1, 2, 25}, {1, 0, 25}, {0, 6, 21},
      {0, 5, 20}, {0, 4, 20}, {0, 3, 22}, {0, 2, 25}, {0, 1, 25}, {0, 0, 24},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GrowthScreen::endingFor(c.cu, c.pa), c.id) << "cu " << c.cu << " pa " << c.pa;
  }
}

TEST(LevelUpEndings, SceneIdsNameTheirScreens) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "def"},  {2, "cu1"},   {3, "pa1"},   {4, "co1"},   {7, "co2"}, {11, "cu4"},
      {16, "co5"}, {17, "end1"}, {21, "end5"}, {25, "end9"}, {0, "def"}, {26, "def"},
  };
  for (const auto& [id, screen] : cases) EXPECT_EQ(GrowthScreen::screenOfScene(id), screen) << id;
}

TEST(LevelUpSequence, FullBarLeadsToTheSceneOfTheSceneId) {
  LevelUp l({"lev 0", "expp 30", "mod 1", "gen 1"});
  GrowthScreen* s = l.screen();
  ASSERT_NE(s, nullptr);
  l.runner->runTicks(1);
  EXPECT_EQ(s->childAs<Clip>("exmc")->currentFrame(), 2);
  EXPECT_EQ(s->child("bar1")->child("bar2")->scaleX, 1);
  // Items absorbed during the half-second hold still count toward the carried experience.
  s->expp += 4;
  const int ticks = l.untilLeft();
  ASSERT_GT(ticks, 0);
  json st = l.state();
  EXPECT_EQ(st["screen"], "def");
  EXPECT_EQ(st["save"]["exppp"], 4);
  EXPECT_EQ(st["save"]["expp"],
            34);  // saved at the hold's end and at the routing, still above the need
  // The hold (15 ticks), the glide from (320, 800) (about 20 steps), 10 blinks of 13 ticks.
  EXPECT_GT(ticks, 15 + 130);
  EXPECT_LT(ticks, 15 + 130 + 40);
}

TEST(LevelUpSequence, GlideArrivalWindow) {
  struct Case {
    const char* name;
    double x, y;
    int maxSteps;
  };
  for (const Case& c :
       {Case{"from the far corner", 100, 900, 40}, Case{"already inside", 325, 715, 1},
        Case{"at the window's edge", 331, 720, 1}}) {
    SCOPED_TRACE(c.name);
    LevelUp l({"lev 0", "expp 0", "mod 1", "gen 1"});
    GrowthScreen* s = l.screen();
    CardboardBox* box = s->box();
    box->Pause();
    box->x = c.x;
    box->y = c.y;
    s->exmove();
    int steps = 0;
    while (!l.runner->stage().hasTick(*s, "blink") && steps < 100) {
      const double px = box->x, py = box->y;
      l.runner->runTicks(1);
      ++steps;
      // Each step: the whole-number difference, one tenth of it, fraction kept.
      if (!l.runner->stage().hasTick(*s, "blink")) {
        EXPECT_DOUBLE_EQ(box->x, px - std::trunc(px - 320) / 10);
        EXPECT_DOUBLE_EQ(box->y, py - std::trunc(py - 720) / 10);
      }
    }
    EXPECT_LE(steps, c.maxSteps);
    EXPECT_GE(box->x, 310);
    EXPECT_LE(box->x, 330);
    EXPECT_GE(box->y, 710);
    EXPECT_LE(box->y, 730);
    EXPECT_EQ(s->childAs<Clip>("bg")->currentFrame(), 2);
    EXPECT_EQ(s->childAs<Clip>("kira")->currentFrame(), 2);
  }
}

TEST(LevelUpSequence, TenBlinksFromTheCurrentLookToTheNext) {
  LevelUp l({"lev 1", "expp 0", "mod 5", "gen 2"});
  GrowthScreen* s = l.screen();
  CardboardBox* box = s->box();
  box->Pause();
  box->x = 320;
  box->y = 720;
  s->exmove();
  l.runner->runTicks(1);  // the one glide step inside the window
  ASSERT_TRUE(l.runner->stage().hasTick(*s, "blink"));
  std::string visible, looks;
  for (int t = 0; t < 130; ++t) {
    l.runner->runTicks(1);
    visible += box->visible ? 'v' : '-';
    looks +=
        box->zm()->currentLabel() == "m2" ? 'a' : (box->zm()->currentLabel() == "m5" ? 'b' : '?');
  }
  // First blink: visible until its 13th tick hides it; later blinks: 5 hidden, 7 shown, hidden at
  // the 13th.
  std::string expected = std::string(12, 'v') + "-";
  for (int b = 1; b < 10; ++b) expected += std::string(5, '-') + std::string(7, 'v') + "-";
  EXPECT_EQ(visible, expected);
  EXPECT_EQ(looks, std::string(65, 'a') + std::string(65, 'b'));
  EXPECT_EQ(l.state()["screen"], "game");
  l.runner->runTicks(1);
  EXPECT_EQ(l.state()["screen"], "cu2");
}

TEST(LevelUpSequence, TheRevealZoomsHerNoFurtherThanKeepsHerHeadUnderTheBanner) {
  struct Case {
    const char* sets[3];
    bool banner;  // the "LEVEL UP!" banner shows (as in play) or not
    double zoom;  // the zoom reached: the full 2.4, or less where her head would pass the line
  };
  const Case cases[] = {
      {{"lev 1", "mod 5", "gen 2"}, false, 2.4},   // no banner: the whole zoom fits the stage
      {{"lev 1", "mod 5", "gen 2"}, true, 0.0},    // level 1 to 2: under the banner
      {{"lev 4", "mod 14", "gen 11"}, true, 0.0},  // level 4 to MAX: she stands tall
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sets[0]) + (c.banner ? " with the banner" : ""));
    LevelUp l({c.sets[0], "expp 0", c.sets[1], c.sets[2]});
    GrowthScreen* s = l.screen();
    CardboardBox* box = s->box();
    auto* exmc = dynamic_cast<Clip*>(s->child("exmc"));
    ASSERT_NE(exmc, nullptr);
    // the line her head stays under: the banner's bottom edge (its picture 140 units
    // tall about its centre), or the top of the stage
    double line = 0;
    if (c.banner) {
      Stage::Scope scope(l.runner->stage());
      exmc->gotoAndStop(2);
      line = exmc->y + 70;
    }
    box->Pause();
    box->x = 320;
    box->y = 720;
    s->exmove();
    l.runner->runTicks(1);
    double largest = 0;
    for (int t = 0; t < 130; ++t) {
      l.runner->runTicks(1);
      largest = std::max(largest, box->scaleY);
      if (!box->visible) continue;
      // the top of every picture of her pose, under the line
      const Clip* pose = box->k1();
      for (const auto& child : pose->children()) {
        if (child->kind() != NodeKind::Picture) continue;
        const double top = box->y + child->ownBounds().y * pose->scaleY * box->scaleY;
        ASSERT_GE(top, line) << "tick " << t << ": "
                             << static_cast<const Picture&>(*child).picture();
      }
    }
    if (c.zoom > 0) {
      EXPECT_NEAR(largest, c.zoom, 1e-9);
    } else {
      EXPECT_LT(largest, 2.4);
      EXPECT_GT(largest, 1.6);  // still a real zoom
    }
  }
}

TEST(LevelUpSequence, LevelSixChoosesTheEndingAndCountsOnlyAFirstArrival) {
  for (bool seenBefore : {false, true}) {
    SCOPED_TRACE(seenBefore ? "seen before" : "first arrival");
    std::vector<std::string> record = {"lev 6", "expp 400", "mod 14", "gen 14",
                                       "cu 5",  "pa 0",     "co 1",   "endn 3"};
    if (seenBefore) record.push_back("m19 true");
    LevelUp l(record);
    GrowthScreen* s = l.screen();
    l.runner->runTicks(1);
    EXPECT_EQ(s->sin, "m19");
    EXPECT_EQ(l.state()["save"]["mod"], 19);  // written at once
    ASSERT_GT(l.untilLeft(), 0);
    json st = l.state();
    EXPECT_EQ(st["screen"], "end3");
    EXPECT_EQ(st["save"]["m19"], true);
    EXPECT_EQ(st["save"]["endn"], seenBefore ? 3 : 4);
    EXPECT_EQ(st["save"]["exppp"], 0);
  }
}

TEST(LevelUpSequence, ALevelUpDuringAFeverBoostEndsTheBoost) {
  LevelUp l({"lev 0", "expp 10", "mod 1", "gen 1"});
  GrowthScreen* s = l.screen();
  s->fever();
  l.runner->runTicks(1);
  EXPECT_TRUE(s->mon);
  EXPECT_EQ(s->ttime, 2);
  l.runner->runTicks(40);
  EXPECT_GT(s->bstcount, 0);
  s->expp = 30;
  l.runner->runTicks(17);  // the hold ends and the glide begins
  EXPECT_FALSE(s->mflag);
  EXPECT_FALSE(s->mon);
  EXPECT_EQ(s->bstcount, 0);
  EXPECT_EQ(l.state()["save"]["mcunt"], 1);
}

TEST(LevelUpSequence, BackgroundDoesNotInterruptTheSequence) {
  LevelUp l({"lev 0", "expp 30", "mod 1", "gen 1"});
  l.runner->runTicks(20);  // past the hold: pause and resume are off
  EXPECT_EQ(l.runner->exec("deactivate"), "ok");
  EXPECT_EQ(l.runner->exec("activate"), "ok");
  ASSERT_GT(l.untilLeft(), 0);
  EXPECT_EQ(l.state()["screen"], "def");
}

}  // namespace
}  // namespace pomrin
