// The album screen: which entries open from the record, taps on open and closed entries,
// paging by swipes and arrow buttons with the indicator, the slide's easing and its
// stops at the ends, leaving and coming back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "collection/album_page.h"
#include "collection/album_screen.h"
#include "collection/page_indicator.h"
#include "engine/stage.h"
#include "shell/main_timeline.h"
#include "shell/save_record.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

// A runner with a record given as `set` commands, on the album once set up.
struct Album {
  test::TempDir dir;
  std::unique_ptr<ScenarioRunner> runner;

  explicit Album(const std::vector<std::string>& sets = {}) {
    runner = std::make_unique<ScenarioRunner>(test::runnerOptions(dir.str()));
    EXPECT_EQ(runner->exec("set ft true"), "ok");
    for (const std::string& s : sets) EXPECT_EQ(runner->exec("set " + s), "ok") << s;
    test::ok(*runner, "tick 16");  // start-up and the growth screen's set-up
    test::closePromotion(*runner);
    EXPECT_EQ(screen(), "game");
    open();
  }
  // From the growth screen into the album, through its button.
  void open() {
    EXPECT_EQ(runner->exec("tap game/albumBtn"), "ok");
    test::ok(*runner, "tick 1");  // the album's and its pages' set-up frame
    EXPECT_EQ(screen(), "album");
  }
  std::string screen() { return test::query(*runner, "state")["screen"]; }
  AlbumScreen& alb() { return *dynamic_cast<AlbumScreen*>(runner->find("alb")); }
  AlbumPage& page(int k) { return *alb().level(k); }
  Clip& icon(int k, int n) { return *page(k).childAs<Clip>("em" + std::to_string(n)); }
  Clip& viewer() { return *alb().plf(); }
  PageIndicator& st() { return *alb().st(); }
  void ticks(int n) { runner->runTicks(n); }
  // The effect sounds played since the last call.
  std::vector<std::string> effects() {
    std::vector<std::string> out;
    for (const json& e : test::query(*runner, "events")) {
      if (e["type"] == "effect") out.push_back(e["sound"]);
    }
    return out;
  }
};

struct Entry {
  int page, icon, picture;
};

std::vector<Entry> allEntries() {
  std::vector<Entry> out;
  for (int n = 1; n <= 25; ++n) out.push_back({(n - 1) / 12 + 1, (n - 1) % 12 + 1, n});
  return out;
}

TEST(AlbumEntries, OpenExactlyWithTheirFlags) {
  struct Case {
    const char* name;
    std::set<int> flags;  // pictures whose flag is set
  };
  const std::vector<Case> cases = {
      {"fresh record", {}},
      {"first of page 2", {13}},
      {"page 3", {25}},
      {"scattered", {2, 12, 14, 24}},
      {"all",
       {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> sets;
    for (int m : c.flags) sets.push_back(mName(m) + " true");
    Album a(sets);
    EXPECT_EQ(a.page(3).iconCount(), 1);
    EXPECT_EQ(a.page(3).child("em2"), nullptr);
    for (const Entry& e : allEntries()) {
      SCOPED_TRACE(mName(e.picture));
      const bool open = e.picture == 1 || c.flags.count(e.picture) > 0;
      EXPECT_EQ(a.page(e.page).pictureOf(e.icon), e.picture);
      EXPECT_EQ(a.page(e.page).isOpen(e.icon), open);
      // The icon of m1 shows itself open on frame 1 and is never moved.
      EXPECT_EQ(a.icon(e.page, e.icon).currentFrame(), open && e.picture != 1 ? 2 : 1);
    }
  }
}

TEST(AlbumEntries, OpenEntriesShowTheirPictureClosedOnesIgnoreTaps) {
  for (bool flagged : {false, true}) {
    SCOPED_TRACE(flagged ? "every flag set" : "fresh record");
    std::vector<std::string> sets;
    if (flagged) {
      for (int m = 2; m <= 25; ++m) sets.push_back(mName(m) + " true");
    }
    Album a(sets);
    a.effects();
    // Page 1 is on screen: real taps.
    for (int n = 1; n <= 12; ++n) {
      SCOPED_TRACE("page 1 em" + std::to_string(n));
      a.viewer().gotoAndStop(1);
      ASSERT_EQ(a.runner->exec("tap alb/level1/em" + std::to_string(n)), "ok");
      const bool open = n == 1 || flagged;
      EXPECT_EQ(a.viewer().currentLabel(), open ? "m" + std::to_string(n) : "");
      EXPECT_EQ(a.effects(),
                open ? std::vector<std::string>{"ClickSE"} : std::vector<std::string>{});
    }
    // Pages 2 and 3 are off screen: the click the stage delivers for a tap.
    for (const Entry& e : allEntries()) {
      if (e.page == 1) continue;
      SCOPED_TRACE(mName(e.picture));
      a.viewer().gotoAndStop(1);
      a.icon(e.page, e.icon).emitPointer(PointerEvent::Click);
      EXPECT_EQ(a.viewer().currentFrame(), flagged ? e.picture + 1 : 1);
      EXPECT_EQ(a.effects().size(), flagged ? 1u : 0u);
    }
  }
}

// One step of a paging scenario and the state right after it and one tick.
struct Step {
  const char* input;  // a runner command
  int p;
  bool sliding;
  int indicator;  // frame of st after the tick
};

TEST(AlbumPaging, SwipesAndArrowsMoveThePageWithTheIndicatorAndArrows) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"right on page 1", {{"swipe right", 1, false, 1}}},
      {"none does nothing",
       {{"swipe none", 1, false, 1}, {"swipe left", 2, true, 2}, {"swipe none", 2, true, 2}}},
      {"two left reach page 3",
       {{"swipe left", 2, true, 2}, {"swipe left", 3, true, 3}, {"swipe left", 3, false, 3}}},
      {"back and past page 1 ends the slide",
       {{"swipe left", 2, true, 2}, {"swipe right", 1, true, 1}, {"swipe right", 1, false, 1}}},
      {"arrows: leftBtn is next",
       {{"tap alb/st/leftBtn", 2, true, 2}, {"tap alb/st/leftBtn", 3, true, 3}}},
      {"arrows: rightBtn is previous",
       {{"tap alb/st/leftBtn", 2, true, 2}, {"tap alb/st/rightBtn", 1, true, 1}}},
      {"swipe after arrows",
       {{"tap alb/st/leftBtn", 2, true, 2},
        {"swipe left", 3, true, 3},
        {"swipe right", 2, true, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Album a;
    EXPECT_EQ(a.alb().p, 1);
    EXPECT_EQ(a.alb().pMax, 3);
    EXPECT_EQ(a.st().currentFrame(), 1);
    EXPECT_EQ(a.runner->stage().inputMode(), InputMode::Gesture);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.input);
      ASSERT_EQ(a.runner->exec(s.input), "ok");
      EXPECT_EQ(a.alb().p, s.p);
      EXPECT_EQ(a.alb().sliding(), s.sliding);
      a.ticks(1);
      EXPECT_EQ(a.st().currentFrame(), s.indicator);
      // Only the arrows leading inward are shown.
      EXPECT_EQ(a.st().child("leftBtn")->visible, s.indicator < 3);
      EXPECT_EQ(a.st().child("rightBtn")->visible, s.indicator > 1);
    }
  }
}

TEST(AlbumPaging, SlideClosesOneOverOnePointEightOfTheDistanceEachTick) {
  struct Case {
    std::vector<const char*> swipes;
    double target;
  };
  const std::vector<Case> cases = {
      {{"swipe left"}, -720},
      {{"swipe left", "swipe left"}, -1440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Album a;
    EXPECT_EQ(a.page(1).x, 0);
    EXPECT_EQ(a.page(2).x, 720);
    EXPECT_EQ(a.page(3).x, 1440);
    for (const char* s : c.swipes) test::ok(*a.runner, s);
    double x = a.page(1).x;
    for (int t = 0; t < 12; ++t) {
      a.ticks(1);
      const double expected = x + (c.target - x) / 1.8;
      EXPECT_DOUBLE_EQ(a.page(1).x, expected);
      EXPECT_DOUBLE_EQ(a.page(2).x, a.page(1).x + 720);
      EXPECT_DOUBLE_EQ(a.page(3).x, a.page(1).x + 1440);
      EXPECT_DOUBLE_EQ(a.alb().xpoti, c.target);
      x = a.page(1).x;
    }
    EXPECT_NEAR(x, c.target, 1.0);
    EXPECT_NE(x, c.target);  // closing in, never jumping there
    // No end step: the slide stays registered.
    a.ticks(200);
    EXPECT_TRUE(a.alb().sliding());
  }
}

TEST(AlbumPaging, SwipePastTheEndStopsTheSlideWhereItIsUntilTheNextChange) {
  struct Case {
    const char* name;
    std::vector<const char*> toEnd;
    const char* past;
    const char* back;
    double backTarget;
  };
  const std::vector<Case> cases = {
      {"past page 3", {"swipe left", "swipe left"}, "swipe left", "swipe right", -720},
      {"past page 1", {"swipe left", "swipe right"}, "swipe right", "swipe left", -720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Album a;
    for (const char* s : c.toEnd) {
      test::ok(*a.runner, s);
      a.ticks(2);
    }
    const int p = a.alb().p;
    test::ok(*a.runner, c.past);
    EXPECT_EQ(a.alb().p, p);
    EXPECT_FALSE(a.alb().sliding());
    const double stopped = a.page(1).x;
    EXPECT_GT(std::abs(stopped + 720.0 * (p - 1)), 10);  // still far from its page
    a.ticks(10);
    EXPECT_EQ(a.page(1).x, stopped);
    test::ok(*a.runner, c.back);
    EXPECT_TRUE(a.alb().sliding());
    a.ticks(1);
    EXPECT_DOUBLE_EQ(a.page(1).x, stopped + (c.backTarget - stopped) / 1.8);
  }
}

TEST(AlbumLeave, BackGoesToTheGrowthScreenAndTheNextVisitStartsAfreshOnPageOne) {
  Album a({"m13 true"});
  test::ok(*a.runner, "swipe left");
  a.ticks(5);
  EXPECT_EQ(a.alb().p, 2);
  const NodeId album = a.alb().id();
  EXPECT_EQ(a.runner->exec("tap alb/backBtn"), "ok");
  EXPECT_EQ(a.screen(), "game");
  EXPECT_FALSE(a.runner->stage().isAlive(album));
  // Flags set in between show on the next visit.
  test::ok(*a.runner, "set m3 true");
  test::ok(*a.runner, "set m25 true");
  // A swipe on the growth screen reaches nothing of the album.
  a.runner->stage().setInputMode(InputMode::Gesture);
  EXPECT_EQ(a.runner->exec("swipe left"), "ok");
  a.ticks(2);
  a.open();
  EXPECT_EQ(a.alb().p, 1);
  EXPECT_FALSE(a.alb().sliding());
  EXPECT_EQ(a.page(1).x, 0);
  EXPECT_EQ(a.page(2).x, 720);
  EXPECT_EQ(a.st().currentFrame(), 1);
  EXPECT_EQ(a.viewer().currentFrame(), 1);
  EXPECT_TRUE(a.page(1).isOpen(3));
  EXPECT_EQ(a.icon(1, 3).currentFrame(), 2);
  EXPECT_TRUE(a.page(2).isOpen(1));
  EXPECT_TRUE(a.page(3).isOpen(1));
  EXPECT_FALSE(a.page(1).isOpen(4));
}

TEST(AlbumLeave, SyoukyoRemovesEveryHandlerOfTheAlbum) {
  Album a({"m2 true"});
  test::ok(*a.runner, "swipe left");
  a.ticks(1);
  ASSERT_TRUE(a.alb().sliding());
  a.alb().syoukyo();
  EXPECT_FALSE(a.alb().sliding());
  const double x = a.page(1).x;
  a.effects();
  // Swipes, arrows, back and entries no longer act.
  test::ok(*a.runner, "swipe left");
  test::ok(*a.runner, "swipe right");
  a.icon(1, 2).emitPointer(PointerEvent::Click);
  a.icon(1, 1).emitPointer(PointerEvent::Click);
  a.st().child("rightBtn")->emitPointer(PointerEvent::Click);
  a.alb().child("backBtn")->emitPointer(PointerEvent::Click);
  a.ticks(3);
  EXPECT_EQ(a.alb().p, 2);
  EXPECT_EQ(a.page(1).x, x);
  EXPECT_EQ(a.viewer().currentFrame(), 1);
  EXPECT_EQ(a.screen(), "album");
  EXPECT_TRUE(a.effects().empty());
}

}  // namespace
}  // namespace pomrin
