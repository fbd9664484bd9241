// Ad placements on the simulated SDK: the banner clip `adMc` and its moves, the
// interstitial clip `instMc` with its attempts, their ends and who requests one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "growth/growth_screen.h"
#include "outside/banner_clip.h"
#include "outside/interstitial_clip.h"
#include "settings/music_players.h"
#include "shell/main_timeline.h"
#include "story/event_scene.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

// A runner past start-up; `before` are runner commands given before the first tick
// (records, service controls).
struct Ads {
  // Declared before `runner`, so it is destroyed after it and the folder outlasts the runner that
  // uses it.
  test::TempDir dir;
  std::unique_ptr<ScenarioRunner> runner;
  explicit Ads(const std::vector<std::string>& before = {"set ft true"}, int ticks = 20) {
    runner = std::make_unique<ScenarioRunner>(test::runnerOptions(dir.str()));
    // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a constructor.
    for (const std::string& c : before) EXPECT_EQ(runner->exec(c), "ok") << c;
    test::ok(*runner, "tick " + std::to_string(ticks));
  }
  MainTimeline& root() { return static_cast<MainTimeline&>(*runner->stage().rootClip()); }
  // This accessor and the two after it dereference without a check, so they need a root frame that
  // has the child.
  BannerClip& adMc() { return *root().childAs<BannerClip>("adMc"); }
  InterstitialClip& instMc() { return *root().childAs<InterstitialClip>("instMc"); }
  MainMusicPlayer& bgmc() { return *root().childAs<MainMusicPlayer>("bgmc"); }
  // Returned as a pointer, because the child exists during an attempt and is gone once the clip is
  // back at rest.
  Clip* cmm() { return instMc().childAs<Clip>("cmm"); }
  const AppSettings& settings() { return runner->game().settings(); }
  // The events since the last call, all of them or those of one type.
  std::vector<json> take(const std::string& type = "") {
    std::vector<json> out;
    // Empties the runner's list even when a type is given: events of other types are dropped. To
    // look at several types from the same moment, take everything once and sort it with ofType.
    for (json& e : runner->events().take()) {
      if (type.empty() || e["type"] == type) out.push_back(std::move(e));
    }
    return out;
  }
  static std::vector<json> ofType(const std::vector<json>& all, const std::string& type,
                                  const std::string& kind = "") {
    std::vector<json> out;
    for (const json& e : all) {
      // value() gives "" for an event without a "kind", where a plain lookup of the missing key
      // could not be used on a const object.
      if (e["type"] == type && (kind.empty() || e.value("kind", "") == kind)) out.push_back(e);
    }
    return out;
  }
};

TEST(Banner, UpFromTheFirstScreenAfterTheSdkSetUp) {
  struct Case {
    const char* name;
    const char* record;
    const char* screen;
  };
  for (const Case& c : {Case{"fresh install", "set lev 0", "op"},
                        Case{"returning player", "set ft true", "game"}}) {
    SCOPED_TRACE(c.name);
    Ads a({c.record});
    EXPECT_EQ(test::query(*a.runner, "state")["screen"], c.screen);
    const std::vector<json> all = a.take();
    // The size of the list stands for "not found". `setup` ends on the last set-up event, while
    // `create` keeps the first banner and ignores later ones.
    size_t setup = all.size(), create = all.size();
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i]["type"] == "ads_setup") setup = i;
      if (all[i]["type"] == "ad_create" && all[i]["kind"] == "banner" && create == all.size())
        create = i;
    }
    ASSERT_LT(create, all.size());
    // Also fails when there was no set-up event, since `setup` is then past every index.
    EXPECT_LT(setup, create);
    EXPECT_EQ(all[create]["unit"], a.settings().bannerUnit.android);
    const int id = all[create]["ad"];
    // Sized for the clip's slot, loaded and shown, in that order, right after it is made.
    ASSERT_GE(all.size(), create + 4);
    // Compares whole objects, so a field that is added, missing or changed fails the test as well
    // as a wrong order.
    EXPECT_EQ(
        all[create + 1],
        (json{{"type", "ad_size"}, {"ad", id}, {"width", 640.0}, {"orientation", "portrait"}}));
    EXPECT_EQ(all[create + 2], (json{{"type", "ad_load"}, {"ad", id}}));
    EXPECT_EQ(all[create + 3], (json{{"type", "ad_show"}, {"ad", id}}));
    EXPECT_EQ(Ads::ofType(all, "ad_create", "banner").size(), 1u);
    EXPECT_EQ(a.runner->ads().bannerUp(), id);
    EXPECT_EQ(a.adMc()._adView, id);
    EXPECT_EQ(a.adMc().currentFrame(), 1);
  }
}

TEST(Banner, DownInTheBackgroundAndANewOneOnReturn) {
  Ads a;
  const int first = a.adMc()._adView;
  ASSERT_NE(first, 0);
  // Drops the start-up events, so that the lists below hold just what each command caused.
  a.take();
  test::ok(*a.runner, "deactivate");
  EXPECT_EQ(a.adMc().currentFrame(), 2);
  EXPECT_EQ(a.take("ad_destroy"), (std::vector<json>{{{"type", "ad_destroy"}, {"ad", first}}}));
  EXPECT_EQ(a.runner->ads().bannerUp(), 0);
  EXPECT_EQ(a.adMc()._adView, 0);
  test::ok(*a.runner, "deactivate");  // already down: nothing more
  EXPECT_TRUE(a.take("ad_destroy").empty());
  test::ok(*a.runner, "activate");
  EXPECT_EQ(a.adMc().currentFrame(), 1);
  const std::vector<json> created = a.take("ad_create");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0]["kind"], "banner");
  // The return makes a new ad with its own id; the destroyed one is not shown again.
  EXPECT_NE(created[0]["ad"], first);
  EXPECT_EQ(a.runner->ads().bannerUp(), created[0]["ad"]);
  test::ok(*a.runner, "activate");  // already up: no second banner
  EXPECT_TRUE(a.take("ad_create").empty());
}

TEST(Banner, AnErrorDestroysItAndOnlyAMoveFromTwoToOneBringsANewOne) {
  struct Case {
    const char* name;
    std::vector<int> moves;  // frames adMc is moved to after the error
    size_t destroyed, created;
  };
  // The counts cover what happens after the failure; the failed banner's own ad_destroy is taken
  // and checked before the moves. The last row shows that frame 2 has to come first: a move to
  // frame 1 alone makes nothing.
  const std::vector<Case> cases = {
      {"no move", {}, 0, 0},
      {"to frame 1 again", {1}, 0, 0},
      {"to frame 2: nothing left to destroy", {2}, 0, 0},
      {"2 then 1", {2, 1}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ads a({"set ft true", "ad fill off"});
    // The banner failed: its error came at the tick after it loaded.
    EXPECT_EQ(a.adMc()._adView, 0);
    EXPECT_EQ(a.runner->ads().bannerUp(), 0);
    const std::vector<json> all = a.take();
    const std::vector<json> made = Ads::ofType(all, "ad_create", "banner");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Ads::ofType(all, "ad_destroy"),
              (std::vector<json>{{{"type", "ad_destroy"}, {"ad", made[0]["ad"]}}}));
    // Ads can be filled again from here on, so a row that expects no banner shows that none was
    // asked for, not that one failed.
    test::ok(*a.runner, "ad fill on");
    for (int f : c.moves) a.adMc().gotoAndStop(f);
    // Long enough to show, in the row without moves, that the banner does not come back by itself
    // within 30 ticks.
    test::ok(*a.runner, "tick 30");
    const std::vector<json> after = a.take();
    EXPECT_EQ(Ads::ofType(after, "ad_destroy").size(), c.destroyed);
    EXPECT_EQ(Ads::ofType(after, "ad_create", "banner").size(), c.created);
    EXPECT_EQ(a.runner->ads().bannerUp() != 0, c.created == 1);
  }
}

TEST(Banner, NoSdkNoBanner) {
  Ads a({"set ft true", "ad supported off"});
  EXPECT_TRUE(a.take("ad_create").empty());
  EXPECT_EQ(a.adMc()._adView, 0);
  test::ok(*a.runner, "deactivate");
  test::ok(*a.runner, "activate");
  EXPECT_TRUE(a.take("ad_create").empty());
  EXPECT_TRUE(a.take("ad_destroy").empty());
}

// Drives one attempt per row: request by moving `instMc` to frame 2, load report after one tick,
// then a close or a failure. Whatever the path, the same state of rest is checked at the end, and
// a second request has to work from it.
TEST(Interstitial, EveryEndOfAnAttemptComesBackToRestWithMusicAndBanner) {
  struct Case {
    const char* name;
    std::vector<std::string> controls;  // before the request
    bool shows;                         // the ad reaches the screen
    int background;                     // the ad sends the app to the background: 0 no, 1 back
                                        // before its close, 2 closed while still away
    size_t musicStops;                  // Pause before the show
  };
  const std::vector<Case> cases = {
      {"closed by the player", {}, true, 0, 1},
      {"closed after a trip to the background", {}, true, 1, 1},
      {"closed while the app is still in the background", {}, true, 2, 1},
      {"no fill: load error", {"ad fill off"}, false, 0, 0},
      {"failed to show", {"ad showfail on"}, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ads a;
    test::ok(*a.runner,
             "tap cm/cmwind_btn");  // the promotion window of this launch, out of the way
    // Has to be down here, so that the check after the request shows that the request raised it.
    ASSERT_FALSE(a.root().cmw);
    // Given after start-up, so the banner and the music have already started under the default
    // controls.
    for (const std::string& ctl : c.controls) test::ok(*a.runner, ctl);
    // Kept to tell later whether the music went on (same channel) or was started over (a new one).
    const int music = a.bgmc().bgm_channel;
    a.take();
    a.instMc().gotoAndStop(2);
    EXPECT_TRUE(a.root().cmw);
    ASSERT_NE(a.cmm(), nullptr);
    EXPECT_EQ(a.cmm()->currentFrame(), 1);  // the probe saw the network: waiting look
    std::vector<json> asked = a.take();
    // Exactly two events, so the request itself does not stop the music; it goes on while the ad
    // loads.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0]["type"], "ad_create");
    EXPECT_EQ(asked[0]["kind"], "interstitial");
    EXPECT_EQ(asked[0]["unit"], a.settings().interstitialUnit.android);
    const int ad = asked[0]["ad"];
    EXPECT_EQ(asked[1], (json{{"type", "ad_load"}, {"ad", ad}}));

    test::ok(*a.runner, "tick 1");  // the load's report
    std::vector<json> next = a.take();
    // A failure to show still has one stop, because the music is paused before the show is tried.
    // A load error never gets that far and has none.
    EXPECT_EQ(Ads::ofType(next, "music_stop").size(), c.musicStops);
    EXPECT_EQ(a.runner->ads().showing() == ad, c.shows);
    if (c.shows) {
      EXPECT_EQ(Ads::ofType(next, "ad_show"),
                (std::vector<json>{{{"type", "ad_show"}, {"ad", ad}}}));
      EXPECT_EQ(a.instMc().currentFrame(), 2);  // open until the player closes it
      EXPECT_TRUE(a.root().cmw);
      // With 1 the app is back before the close, with 2 it is still away when the close comes. In
      // both, the five ticks that follow must leave the attempt open.
      if (c.background != 0) test::ok(*a.runner, "deactivate");
      if (c.background == 1) test::ok(*a.runner, "activate");
      test::ok(*a.runner, "tick 5");
      EXPECT_EQ(a.instMc().currentFrame(), 2);
      test::ok(*a.runner, "ad close");
      test::ok(*a.runner, "tick 1");
      next = a.take();
      if (c.background == 2) {
        // The attempt's end already put the banner clip back on frame 1 with a banner.
        EXPECT_EQ(a.adMc().currentFrame(), 1);
        EXPECT_NE(a.runner->ads().bannerUp(), 0);
        test::ok(*a.runner, "activate");
        for (json& e : a.take()) next.push_back(std::move(e));
      }
    } else if (c.musicStops != 0) {
      test::ok(*a.runner, "tick 1");  // the failure to show is reported after the show
      for (json& e : a.take()) next.push_back(std::move(e));
    }
    EXPECT_EQ(a.instMc().currentFrame(), 1);
    EXPECT_FALSE(a.root().cmw);
    EXPECT_EQ(a.cmm(), nullptr);
    EXPECT_EQ(a.adMc().currentFrame(), 1);
    EXPECT_NE(a.runner->ads().bannerUp(), 0);
    EXPECT_TRUE(a.bgmc().sflag);
    if (c.musicStops == 0) {
      // A failed load: the music never stopped and is not started over.
      EXPECT_EQ(a.bgmc().bgm_channel, music);
      EXPECT_TRUE(Ads::ofType(next, "music_play").empty());
    } else {
      // The music was stopped for the show, so it has to be on a new channel, and that channel has
      // to be one that is playing.
      EXPECT_NE(a.bgmc().bgm_channel, music);
      EXPECT_TRUE(a.runner->audio().playing().count(a.bgmc().bgm_channel));
    }
    // Later reports of the finished attempt change nothing; a new request makes a new ad.
    test::ok(*a.runner, "tick 2");
    EXPECT_EQ(a.instMc().currentFrame(), 1);
    // The row's controls still hold, so after a failed attempt this shows that the clip can ask
    // again even while ads keep failing.
    a.instMc().gotoAndStop(2);
    const std::vector<json> again = Ads::ofType(a.take(), "ad_create", "interstitial");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0]["ad"], ad);
  }
}

TEST(Interstitial, ARequestWhileOneIsOpenMakesNoSecond) {
  Ads a;
  test::ok(*a.runner, "tap cm/cmwind_btn");
  a.instMc().gotoAndStop(2);
  test::ok(*a.runner, "tick 1");  // loaded and shown
  // Needed for the next request to meet an ad on screen and not one still loading.
  ASSERT_NE(a.runner->ads().showing(), 0);
  a.take();
  // Another trigger while it is on screen, and one while it is still loading.
  a.instMc().gotoAndStop(2);
  test::ok(*a.runner, "ad close");
  test::ok(*a.runner, "tick 1");
  ASSERT_EQ(a.instMc().currentFrame(), 1);
  // The first of these two starts the second attempt; the other comes while it is loading, and the
  // one after the tick comes once its load has been reported.
  a.instMc().gotoAndStop(2);
  a.instMc().gotoAndStop(2);
  test::ok(*a.runner, "tick 1");
  a.instMc().gotoAndStop(2);
  // Covers four requests since the last take: one during the first attempt, which must add
  // nothing, and three around the second, which must make one ad between them.
  EXPECT_EQ(Ads::ofType(a.take(), "ad_create", "interstitial").size(), 1u);
  EXPECT_EQ(a.instMc().currentFrame(), 2);
}

TEST(Interstitial, WithoutAConnectionSeenStillRequestsButShowsNoWaitingLook) {
  struct Case {
    const char* name;
    const char* web;
    bool adCheck;
  };
  for (const Case& c :
       {Case{"probe loaded", "web ok", true}, Case{"probe failed", "web fail", false},
        Case{"no web views", "web supported off", false}}) {
    SCOPED_TRACE(c.name);
    Ads a({"set ft true", c.web});
    ASSERT_EQ(a.root().adCheck, c.adCheck);
    test::closePromotion(*a.runner);  // none is up without web views
    // Forced down whatever start-up left, so that the check after the request tests the request
    // alone.
    a.root().cmw = false;
    a.take();
    a.instMc().gotoAndStop(2);
    EXPECT_TRUE(a.root().cmw);
    ASSERT_NE(a.cmm(), nullptr);
    // `adCheck` picks only the look: frame 1 waits, frame 2 does not. The ad is requested in all
    // three rows, as the count below shows.
    EXPECT_EQ(a.cmm()->currentFrame(), c.adCheck ? 1 : 2);
    EXPECT_EQ(Ads::ofType(a.take(), "ad_create", "interstitial").size(), 1u);
  }
}

TEST(Interstitial, NoSdkEndsTheAttemptAtOnce) {
  Ads a({"set ft true", "ad supported off"});
  test::ok(*a.runner, "tap cm/cmwind_btn");
  const int music = a.bgmc().bgm_channel;
  a.take();
  a.instMc().gotoAndStop(2);
  // Checked without a tick in between: the move to frame 2 has already brought the clip back to
  // frame 1 when gotoAndStop returns.
  EXPECT_EQ(a.instMc().currentFrame(), 1);
  EXPECT_FALSE(a.root().cmw);
  // The same channel as before, so the music was not started over for an attempt that showed
  // nothing.
  EXPECT_EQ(a.bgmc().bgm_channel, music);
  EXPECT_TRUE(Ads::ofType(a.take(), "ad_create").empty());
}

TEST(Interstitial, RequestedByTheEleventhEmptyingAndByTheEndOfAnEventScene) {
  {
    SCOPED_TRACE("the growth screen's empty-field counter");
    Ads a({"set ft true", "set lev 0", "set mod 1", "set gen 1", "set cp 1", "set num 0",
           "set oldtime 1700000000"});
    test::ok(*a.runner, "tap cm/cmwind_btn");
    auto* g = dynamic_cast<GrowthScreen*>(a.runner->find("game"));
    ASSERT_NE(g, nullptr);
    a.take();
    // Each round sets out fruit and absorbs an item. Taking the events every round ties the count
    // to that round, so a request in rounds 1 to 10 fails as surely as a missing one in round 11.
    for (int round = 1; round <= 11; ++round) {
      g->fruitSet(1);
      test::ok(*a.runner, "tick 1");
      g->itemAbsorbed(*g->items().at(0));
      test::ok(*a.runner, "tick 1");
      const size_t asked = Ads::ofType(a.take(), "ad_create", "interstitial").size();
      EXPECT_EQ(asked, round == 11 ? 1u : 0u) << round;
    }
    EXPECT_EQ(a.instMc().currentFrame(), 2);
  }
  for (bool openBefore : {false, true}) {
    SCOPED_TRACE(openBefore ? "the end of an event scene while an attempt is open"
                            : "the end of an event scene");
    Ads a({"set ft true", "set lev 0", "set mod 1", "set gen 1", "set exppp 0"});
    a.root().gotoScreen("def");
    auto* scene = dynamic_cast<EventScene*>(a.runner->find("def"));
    ASSERT_NE(scene, nullptr);
    // Stays open through the whole scene, because no `ad close` is given.
    if (openBefore) a.instMc().gotoAndStop(2);  // an ad still on screen
    // Lets the scene's opening transition run its 30 ticks; on the last one it moves the scene on
    // to its next frame.
    test::ok(*a.runner, "tick 30");
    // A press and a release at one point, given again and again to step the scene through its
    // lines.
    auto release = [&] {
      test::ok(*a.runner, "down 20 320");
      test::ok(*a.runner, "up 20 320");
    };
    // The limit of 200 makes a scene that is stuck fail at the check below and not loop for ever.
    for (int i = 0; i < 200 && scene->currentFrame() != scene->choiceFrame(); ++i) release();
    ASSERT_EQ(scene->currentFrame(), scene->choiceFrame());
    ASSERT_EQ(a.runner->exec("tap def/cubtn"), "ok");
    // Drops everything up to the choice, including the request made for the open attempt, so the
    // final count covers just the branch and the scene's end.
    a.take();
    for (int i = 0; i < 200 && a.root().currentLabel() == "def"; ++i) release();
    ASSERT_EQ(a.root().currentLabel(), "game");
    EXPECT_EQ(a.instMc().currentFrame(), 2);
    if (!openBefore) {
      EXPECT_TRUE(a.root().cmw);
    }
    // An attempt that is already open takes up the request at the scene's end: 0 new ads then, 1
    // otherwise.
    EXPECT_EQ(Ads::ofType(a.take(), "ad_create", "interstitial").size(), openBefore ? 0u : 1u);
  }
}

}  // namespace
}  // namespace pomrin
