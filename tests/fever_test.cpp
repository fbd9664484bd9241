// The rewarded offer and the fever boost: the window's three states, the cool-down after
// every fifth use, watching to the reward, and the boost's spawn rate and length.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "growth/growth_screen.h"
#include "growth/offer_window.h"
#include "settings/music_players.h"
#include "shell/main_timeline.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;
constexpr int64_t kNowS = 1'700'000'000;

TEST(Fever, TimeStrings) {
  const std::vector<std::pair<int, std::string>> cases = {
      {900, " 15:00 "}, {65, " 01:05 "}, {0, " 00:00 "}, {599, " 09:59 "}, {7200, " 120:00 "}};
  for (const auto& [s, text] : cases) EXPECT_EQ(TimeGetTimeString(s), text) << s;
}

struct Offer {
  test::TempDir dir;
  std::unique_ptr<ScenarioRunner> runner;
  explicit Offer(std::vector<std::string> sets = {}) {
    runner = std::make_unique<ScenarioRunner>(test::runnerOptions(dir.str()));
    for (const char* s : {"ft true", "mod 1", "gen 1", "cp 1", "num 0"})
      test::ok(*runner, std::string("set ") + s);
    test::ok(*runner, "set oldtime " + std::to_string(kNowS));
    for (const std::string& s : sets) test::ok(*runner, "set " + s);
    test::ok(*runner, "tick 20");
    test::closePromotion(*runner);
  }
  GrowthScreen& screen() { return *dynamic_cast<GrowthScreen*>(runner->find("game")); }
  OfferWindow& window() { return *screen().childAs<OfferWindow>("movew"); }
  int status() { return window().childAs<Clip>("ttc")->currentFrame(); }
  std::string timeText() {
    return window().childAs<Clip>("ttc")->childAs<TextField>("timcount")->text();
  }
  double movepAlpha() { return window().child("movep")->alpha; }
  json save() { return test::query(*runner, "state")["save"]; }
  // Opens the window, watches the video to its reward and closes it; then the intro plays.
  void watchToTheEnd() {
    EXPECT_EQ(runner->exec("tap game/movead"), "ok");
    test::ok(*runner, "tick 1");
    EXPECT_EQ(runner->exec("tap game/movew/movep"), "ok");
    test::ok(*runner, "ad reward");
    test::ok(*runner, "ad close");
    test::ok(*runner, "tick 60");  // the 55 frames of the intro
  }
};

TEST(Fever, WindowShowsReadyNoVideoOrTheCoolDown) {
  {
    Offer o;
    test::ok(*o.runner, "tap game/movead");
    test::ok(*o.runner, "tick 2");
    EXPECT_EQ(o.window().currentFrame(), 2);
    EXPECT_FALSE(o.screen().child("albumBtn")->visible);
    EXPECT_EQ(o.status(), 3);
    EXPECT_DOUBLE_EQ(o.movepAlpha(), 1);
  }
  {
    Offer o;
    test::ok(*o.runner, "ad fill off");  // a fresh ad is made each time the window closes
    test::ok(*o.runner, "tap game/movead");
    test::ok(*o.runner, "tap game/movew/cmwind_btn");
    EXPECT_TRUE(o.screen().child("albumBtn")->visible);
    test::ok(*o.runner, "tick 2");
    test::ok(*o.runner, "tap game/movead");
    test::ok(*o.runner, "tick 2");
    EXPECT_EQ(o.status(), 2);
    EXPECT_DOUBLE_EQ(o.movepAlpha(), 0.3);
    test::ok(*o.runner, "tap game/movew/movep");
    EXPECT_EQ(o.runner->ads().showing(), 0);  // dead
  }
  // The cool-down: at exactly 900 s still " 00:00 ", one second later ready.
  struct Case {
    int sinceCt;
    int status;
    std::string text;
  };
  for (Case c : {Case{0, 1, " 15:00 "}, Case{835, 1, " 01:05 "}, Case{900, 1, " 00:00 "},
                 Case{901, 3, ""}}) {
    SCOPED_TRACE(c.sinceCt);
    Offer o({"ct " + std::to_string(kNowS - c.sinceCt)});
    test::ok(*o.runner, "tap game/movead");
    test::ok(*o.runner, "tick 1");
    EXPECT_EQ(o.status(), c.status);
    if (c.status == 1) {
      EXPECT_EQ(o.timeText(), c.text);
      EXPECT_DOUBLE_EQ(o.movepAlpha(), 0.3);
    }
  }
}

TEST(Fever, FifthUseStartsTheCoolDownAndControlsReturnWithTheIntro) {
  Offer o;
  for (int use = 1; use <= 5; ++use) {
    SCOPED_TRACE(use);
    EXPECT_EQ(o.runner->exec("tap game/movead"), "ok");
    test::ok(*o.runner, "tick 1");
    EXPECT_EQ(o.status(), 3);
    EXPECT_EQ(o.runner->exec("tap game/movew/movep"), "ok");
    test::ok(*o.runner, "ad reward");
    test::ok(*o.runner, "ad close");
    test::ok(*o.runner, "tick 1");
    EXPECT_EQ(o.window().currentFrame(), 1);
    EXPECT_FALSE(o.screen().child("albumBtn")->visible);  // not at the dismissal
    test::ok(*o.runner, "tick 60");
    EXPECT_TRUE(o.screen().child("albumBtn")->visible);  // the intro's end
    json s = o.save();
    EXPECT_EQ(s["mcunt"], use < 5 ? use : 0);
    if (use == 5) {
      EXPECT_GT(s["ct"].get<double>(), kNowS);
    }
    test::ok(*o.runner, "wait 12000");  // let the boost run out
  }
  test::ok(*o.runner, "tap game/movead");
  test::ok(*o.runner, "tick 1");
  EXPECT_EQ(o.status(), 1);
  EXPECT_EQ(o.timeText().size(), 7u);
}

TEST(Fever, VideoClosedBeforeItsRewardGivesNothing) {
  Offer o;
  test::ok(*o.runner, "tap game/movead");
  test::ok(*o.runner, "tick 1");
  test::ok(*o.runner, "tap game/movew/movep");
  test::ok(*o.runner, "ad close");
  test::ok(*o.runner, "tick 70");
  EXPECT_EQ(o.window().currentFrame(), 2);  // still open
  EXPECT_FALSE(o.screen().mon);
  EXPECT_FALSE(o.save().contains("mcunt"));
}

TEST(Fever, BoostSpawnsEveryTwoHundredMsForElevenSecondsAndDoesNotStack) {
  Offer o;
  GrowthScreen& g = o.screen();
  o.watchToTheEnd();
  EXPECT_TRUE(g.mon);
  EXPECT_EQ(g.ttime, 2);
  const size_t before = g.fruitMcList.size();
  test::ok(*o.runner, "wait 1000");
  EXPECT_GE(g.fruitMcList.size(), before + 4);
  EXPECT_LE(g.fruitMcList.size(), before + 6);
  // A second use while the boost runs: counted, but the running count goes on.
  g.fever();
  test::ok(*o.runner, "wait 9500");
  EXPECT_TRUE(g.mon);
  test::ok(*o.runner, "wait 1500");
  EXPECT_FALSE(g.mon);
  EXPECT_EQ(g.ttime, 50);
  EXPECT_EQ(g.fruitMcList.size(), 21u);  // the field fills to 21
  EXPECT_EQ(o.save()["mcunt"], 2);
}

// The fever music belongs to the boost of the growth screen: leaving the screen while
// the boost runs stops it, and the screen's own music comes back alone on return.
TEST(Fever, LeavingTheGrowthScreenDuringABoostStopsTheFeverMusic) {
  struct Case {
    const char* leave;
    const char* back;
  };
  for (const Case& c :
       {Case{"tap game/albumBtn", "tap alb/backBtn"}, Case{"tap game/setupBtn", "tap backBtn"}}) {
    SCOPED_TRACE(c.leave);
    Offer o;
    o.watchToTheEnd();
    ASSERT_TRUE(o.screen().mon);
    auto& fever = *rootOf(*o.runner->stage().rootClip()).childAs<FeverMusicPlayer>("bgmc3");
    const int playback = fever.bgm_channel;
    ASSERT_NE(playback, 0);
    test::query(*o.runner, "events");
    test::ok(*o.runner, c.leave);
    test::ok(*o.runner, "tick 30");
    EXPECT_EQ(fever.bgm_channel, 0);
    EXPECT_EQ(fever.currentFrame(), 1);
    bool stopped = false;
    for (const json& e : test::query(*o.runner, "events")) {
      if (e["type"] == "music_stop" && e["playback"] == playback) stopped = true;
    }
    EXPECT_TRUE(stopped);
    test::ok(*o.runner, c.back);
    test::ok(*o.runner, "tick 400");  // longer than a boost: nothing ends it late
    EXPECT_EQ(fever.bgm_channel, 0);
    EXPECT_FALSE(o.screen().mon);
  }
}

}  // namespace
}  // namespace pomrin
