// The growth screen: filling the field for the time away, timed spawning and its caps,
// swipes and absorbing, pause and resume of gliding and absorbing items, the depth
// order, the HUD and the girl's wander, and the screen's moments (new items kept off her
// face, the absorb's burst and gain, the fever's lasting look).
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <tuple>

#include "growth/cardboard_box.h"
#include "growth/growth_moments.h"
#include "growth/growth_screen.h"
#include "growth/item.h"
#include "shell/main_timeline.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;
constexpr int64_t kNowS = 1'700'000'000;  // the runner's clock at start, in seconds

// A runner with a record given as `set` commands, on the growth screen once set up.
struct Growth {
  test::TempDir dir;
  std::unique_ptr<ScenarioRunner> runner;

  explicit Growth(const std::vector<std::string>& sets, uint64_t seed = 1) {
    runner = std::make_unique<ScenarioRunner>(test::runnerOptions(dir.str(), seed));
    for (const std::string& s : sets) EXPECT_EQ(runner->exec("set " + s), "ok") << s;
    test::ok(*runner, "tick 15");  // start-up
    // A record whose first run is not over starts with the opening: go on to the growth
    // screen as the opening's end does.
    auto& root = static_cast<MainTimeline&>(*runner->stage().rootClip());
    if (root.currentLabel() != "game") root.gotoScreen("game");
    test::ok(*runner, "tick 1");  // the screen's set-up frame
    EXPECT_EQ(test::query(*runner, "state")["screen"], "game");
  }
  GrowthScreen& screen() { return *dynamic_cast<GrowthScreen*>(runner->find("game")); }
  size_t items() { return screen().fruitMcList.size(); }
  json save() { return test::query(*runner, "state")["save"]; }
  void ticks(int n) { runner->runTicks(n); }
};

std::vector<std::string> afterOpening(std::vector<std::string> more = {}) {
  std::vector<std::string> base = {"ft true", "lev 0", "expp 0", "cu 0",
                                   "pa 0",    "co 0",  "mod 1",  "gen 1"};
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

TEST(GrowthField, FillsForTheTimeAway) {
  struct Case {
    const char* name;
    std::vector<std::string> record;
    size_t items;
  };
  auto away = [](int seconds) { return "oldtime " + std::to_string(kNowS - seconds); };
  const std::vector<Case> cases = {
      {"never set up", afterOpening(), 15},
      {"no item absorbed yet, an hour away", afterOpening({"cp 0", "num 3", away(3600)}), 20},
      {"cp 5, num 4, 130 s away", afterOpening({"cp 5", "num 4", away(130)}), 6},
      {"num 20, no time away", afterOpening({"cp 1", "num 20", away(0)}), 20},
      {"num 20, a day away", afterOpening({"cp 1", "num 20", away(86400)}), 20},
      {"num 21 saved", afterOpening({"cp 1", "num 21", away(10)}), 20},
      {"clock set back 100 s", afterOpening({"cp 5", "num 4", away(-100)}), 2},
      {"clock set back far", afterOpening({"cp 5", "num 4", away(-1000)}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Growth g(c.record);
    EXPECT_EQ(g.items(), c.items);
  }
}

TEST(GrowthField, FirstVisitWritesOldtimeAndOpensTheHintUntilClosed) {
  Growth g({"lev 0", "expp 0", "mod 1", "gen 1"});  // ft not yet set: the hint opens
  EXPECT_EQ(g.items(), 15u);
  EXPECT_EQ(g.save()["oldtime"], kNowS);
  auto* hint = g.screen().childAs<Clip>("tyu1");
  EXPECT_EQ(hint->currentFrame(), 2);
  EXPECT_FALSE(g.screen().child("albumBtn")->visible);
  EXPECT_EQ(g.runner->exec("tap game/tyu1/cmwind_btn"), "ok");
  EXPECT_EQ(hint->currentFrame(), 1);
  EXPECT_TRUE(g.screen().child("albumBtn")->visible);
  EXPECT_EQ(g.save()["ft"], true);
}

TEST(GrowthField, TimedSpawnEveryFiveSecondsUpToTwentyOne) {
  Growth g(afterOpening({"cp 1", "num 19", "oldtime " + std::to_string(kNowS)}));
  EXPECT_EQ(g.items(), 19u);
  test::ok(*g.runner, "wait 4900");
  EXPECT_EQ(g.items(), 19u);
  test::ok(*g.runner, "wait 200");
  EXPECT_EQ(g.items(), 20u);
  test::ok(*g.runner, "wait 5000");
  EXPECT_EQ(g.items(), 21u);  // 20 on the field still spawn one more
  test::ok(*g.runner, "wait 15000");
  EXPECT_EQ(g.items(), 21u);
}

TEST(GrowthField, ResumeAddsTheItemsAccruedAway) {
  Growth g(afterOpening({"cp 1", "num 5", "oldtime " + std::to_string(kNowS)}));
  EXPECT_EQ(g.items(), 5u);
  test::ok(*g.runner, "deactivate");
  json s = g.save();
  EXPECT_EQ(s["num"], 5);
  test::ok(*g.runner, "clock 250");
  test::ok(*g.runner, "activate");
  EXPECT_EQ(g.items(), 10u);  // 250 s / 50
  test::ok(*g.runner, "deactivate");
  test::ok(*g.runner, "clock 3600");
  test::ok(*g.runner, "activate");
  EXPECT_EQ(g.items(), 20u);
}

// Drags across an item from left to right, well inside the item area.
void swipeAcross(ScenarioRunner& r, const Item& item) {
  const int x = static_cast<int>(item.x), y = static_cast<int>(item.y);
  test::ok(r, "drag " + std::to_string(x - 50) + " " + std::to_string(y) + " " +
                  std::to_string(x + 50) + " " + std::to_string(y) + " 20");
}

Item* lowestItem(GrowthScreen& screen) {
  Item* best = nullptr;
  for (Item* i : screen.items()) {
    if (!best || i->y > best->y) best = i;
  }
  return best;
}

TEST(GrowthItems, SwipeSendsAnItemToHerAndItsExperienceIsSavedOnPause) {
  for (bool endf : {false, true}) {
    SCOPED_TRACE(endf ? "endf" : "first play-through");
    auto record = afterOpening({"cp 3", "num 6", "oldtime " + std::to_string(kNowS)});
    if (endf) record.push_back("endf true");
    Growth g(record);
    Item* item = lowestItem(g.screen());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->eee, endf ? 4 : 2);
    swipeAcross(*g.runner, *item);
    ASSERT_TRUE(item->gliding());
    const int before = g.screen().expp;
    g.ticks(120);
    EXPECT_EQ(g.screen().expp, before + (endf ? 4 : 2));
    EXPECT_EQ(g.items(), 5u);
    test::ok(*g.runner, "deactivate");
    json s = g.save();
    EXPECT_EQ(s["expp"], endf ? 4 : 2);
    EXPECT_EQ(s["cp"], 4);
    EXPECT_EQ(s["num"], 5);
    EXPECT_EQ(s["oldtime"], kNowS + 4);  // 136 ticks later
    EXPECT_TRUE(s.contains("count"));
  }
}

TEST(GrowthItems, TapDoesNothingOneDragSendsEveryItemItCrosses) {
  Growth g(afterOpening({"cp 3", "num 3", "oldtime " + std::to_string(kNowS)}));
  std::vector<Item*> items = g.screen().items();
  ASSERT_EQ(items.size(), 3u);
  for (size_t i = 0; i < items.size(); ++i) {
    items[i]->x = 150 + 150 * static_cast<double>(i);
    items[i]->y = 420;
  }
  test::ok(*g.runner, "down 150 420");
  test::ok(*g.runner, "up 150 420");
  EXPECT_FALSE(items[0]->gliding());
  test::ok(*g.runner, "drag 100 420 520 420 40");
  for (Item* i : items) EXPECT_TRUE(i->gliding());
}

TEST(GrowthItems, GlideClosesInBySixthsWithoutOvershoot) {
  Growth g(afterOpening({"cp 3", "num 1", "oldtime " + std::to_string(kNowS)}));
  Item* item = g.screen().items().at(0);
  CardboardBox* box = g.screen().box();
  box->Pause();  // keep her still so the target stays put
  box->x = 320;
  box->y = 800;
  item->x = 500;
  item->y = 300;
  swipeAcross(*g.runner, *item);
  double lastDx = item->x - 320;
  for (int i = 0; i < 20 && item->alive() && item->gliding(); ++i) {
    g.ticks(1);
    if (!item->alive()) break;
    const double dx = item->x - 320;
    EXPECT_GE(dx, 0);
    EXPECT_NEAR(dx, lastDx * 5 / 6, 1e-9);
    lastDx = dx;
  }
}

// Each tick the item covers a sixth of the way to the point 270 units above the box's
// origin, on both axes, and goes on toward it while it is absorbed.
TEST(GrowthItems, ASwipedItemGlidesTowardThePoint270AboveTheBox) {
  Growth g(afterOpening({"cp 3", "num 1", "oldtime " + std::to_string(kNowS)}));
  Item* item = g.screen().items().at(0);
  CardboardBox* box = g.screen().box();
  box->Pause();
  box->x = 320;
  box->y = 800;
  item->x = 500;
  item->y = 300;
  swipeAcross(*g.runner, *item);
  const double targetY = 800 - 270;
  double lastX = item->x - 320, lastY = item->y - targetY;
  for (int i = 0; i < 30; ++i) {
    g.ticks(1);
    ASSERT_TRUE(item->alive()) << "tick " << i;
    EXPECT_NEAR(item->x - 320, lastX * 5 / 6, 1e-9) << "tick " << i;
    EXPECT_NEAR(item->y - targetY, lastY * 5 / 6, 1e-9) << "tick " << i;
    lastX = item->x - 320;
    lastY = item->y - targetY;
  }
  EXPECT_NEAR(item->y, targetY, 1.0);
  EXPECT_EQ(item->childAs<Clip>("app")->currentLabel(), "la");  // it touched her on the way
}

TEST(GrowthItems, PauseAndResumeOfGlidingAndAbsorbingItems) {
  Growth g(afterOpening({"cp 3", "num 2", "oldtime " + std::to_string(kNowS)}));
  std::vector<Item*> items = g.screen().items();
  CardboardBox* box = g.screen().box();
  box->Pause();
  box->x = 320;
  box->y = 800;
  // One far away (still gliding at the pause), one right at her (absorbing at the pause).
  items[0]->x = 120;
  items[0]->y = 300;
  items[1]->x = 320;
  items[1]->y = 560;
  swipeAcross(*g.runner, *items[0]);
  swipeAcross(*g.runner, *items[1]);
  g.ticks(2);
  ASSERT_TRUE(items[0]->gliding());
  ASSERT_EQ(items[1]->childAs<Clip>("app")->currentLabel(), "la");
  test::ok(*g.runner, "deactivate");
  EXPECT_FALSE(items[0]->gliding());
  EXPECT_TRUE(items[0]->overlapTestOn());  // the overlap test stays on
  const int before = g.screen().expp;
  g.ticks(40);  // the absorb animation finishes while paused and is counted
  EXPECT_EQ(g.screen().expp, before + 2);
  ASSERT_TRUE(items[0]->alive());
  test::ok(*g.runner, "activate");
  EXPECT_FALSE(items[0]->gliding());  // it wanders again from where it stopped
  swipeAcross(*g.runner, *items[0]);
  EXPECT_TRUE(items[0]->gliding());
}

// Plays the opening through (a release on every line) until the growth screen shows.
void playTheOpening(ScenarioRunner& r) {
  for (int i = 0; i < 400 && test::query(r, "state")["screen"] != "game"; ++i) {
    test::ok(r, "wait 200");
    test::ok(r, "down 320 300");
    test::ok(r, "up 320 300");
  }
  ASSERT_EQ(test::query(r, "state")["screen"], "game");
  test::ok(r, "tick 1");
}

// The first-run hint hides the controls but not the field: an item under the hint is
// swiped and counted, and as the hint was never closed, the next start plays the opening
// again, whose reset clears that experience.
TEST(GrowthFirstRun, ItemsCanBeSwipedWhileTheHintIsOpenAndTheNextOpeningClearsThem) {
  test::TempDir dir;
  {
    ScenarioRunner r(test::runnerOptions(dir.str()));
    playTheOpening(r);
    auto& screen = *dynamic_cast<GrowthScreen*>(r.find("game"));
    ASSERT_EQ(screen.childAs<Clip>("tyu1")->currentFrame(), 2);
    EXPECT_FALSE(screen.child("albumBtn")->visible);
    screen.box()->Pause();
    screen.box()->x = 320;
    screen.box()->y = 800;
    Item* item = screen.items().at(0);
    item->x = 320;  // under the middle of the hint's panel
    item->y = 480;
    swipeAcross(r, *item);
    EXPECT_TRUE(item->gliding());
    int sent = 0;  // the drag may cross another item on its way
    for (Item* i : screen.items()) sent += i->gliding() ? 1 : 0;
    r.runTicks(80);
    EXPECT_EQ(screen.expp, 2 * sent);
    EXPECT_EQ(screen.childAs<Clip>("tyu1")->currentFrame(), 2);  // the hint is still open
    test::ok(r, "deactivate");  // the app goes away: the experience is saved
    EXPECT_EQ(test::query(r, "state")["save"]["expp"], 2 * sent);
  }
  ScenarioRunner again(test::runnerOptions(dir.str()));
  test::ok(again, "tick 15");
  EXPECT_EQ(test::query(again, "state")["screen"], "op");
  playTheOpening(again);
  EXPECT_EQ(test::query(again, "state")["save"]["expp"], 0);
}

// Back to front: bg, the wandering items by y, dBox, the items sent to her by y, then the
// layout's order.
TEST(GrowthScreenOrder, DepthOrderPutsWanderingItemsBehindHerAndSentOnesInFront) {
  Growth g(afterOpening({"cp 3", "num 4", "oldtime " + std::to_string(kNowS)}));
  GrowthScreen& s = g.screen();
  s.box()->Pause();
  s.box()->x = 320;
  std::vector<Item*> items = s.items();
  ASSERT_EQ(items.size(), 4u);
  for (size_t i = 0; i < items.size(); ++i) {
    items[i]->x = 100 + 140 * static_cast<double>(i);
    items[i]->y = 300 + 20 * static_cast<double>(3 - i);  // the last one is the top-most
  }
  swipeAcross(*g.runner, *items[1]);
  g.ticks(1);
  std::vector<Item*> wandering = {items[3], items[2], items[0]};  // by y
  EXPECT_EQ(s.childAt(0)->name(), "bg");
  for (size_t i = 0; i < wandering.size(); ++i) EXPECT_EQ(s.childAt(1 + i), wandering[i]) << i;
  EXPECT_EQ(s.childAt(4)->name(), "dBox");
  EXPECT_EQ(s.childAt(5), items[1]);
  EXPECT_EQ(s.childAt(6)->name(), "kira");  // then the layout's order
}

// The order is kept from tick to tick and sorted again from the last one: it must stay
// the order a full stable sort by y gives, as items pass each other, meet on the same y
// (the older first) and leave. (No item is spawned: one spawned during the game wanders
// after the order is made, so its place is a tick behind by design.)
TEST(GrowthScreenOrder, DepthOrderStaysRightAsItemsPassEachOtherAndLeave) {
  Growth g(afterOpening({"cp 3", "num 20", "oldtime " + std::to_string(kNowS)}), 9);
  GrowthScreen& s = g.screen();
  s.ttime = 1 << 30;
  for (int tick = 0; tick < 600; ++tick) {
    if (tick == 200 || tick == 400) s.itemAbsorbed(*s.items()[5]);  // one leaves
    g.ticks(1);
    std::vector<Item*> items = s.items();
    std::stable_sort(items.begin(), items.end(), [](Item* a, Item* b) { return a->y < b->y; });
    ASSERT_EQ(s.childAt(0)->name(), "bg") << "tick " << tick;
    for (size_t i = 0; i < items.size(); ++i)
      ASSERT_EQ(s.childAt(1 + i), items[i]) << "tick " << tick;
    ASSERT_EQ(s.childAt(1 + items.size())->name(), "dBox") << "tick " << tick;
  }
}

TEST(GrowthScreenHud, ShowsLevelExperienceAndCounters) {
  struct Case {
    int lev, expp;
    const char* levText;
    const char* expText;
  };
  for (const Case& c :
       {Case{0, 12, "0", "12/30"}, Case{3, 7, "3", "7/120"}, Case{6, 0, "MAX", "0/400"}}) {
    SCOPED_TRACE(c.expText);
    Growth g({"ft true", "mod 2", "gen 2", "cu 2", "pa 1", "co 3", "lev " + std::to_string(c.lev),
              "expp " + std::to_string(c.expp), "cp 1", "num 0",
              "oldtime " + std::to_string(kNowS)});
    g.ticks(1);
    Node* bar1 = g.screen().child("bar1");
    EXPECT_EQ(bar1->childAs<TextField>("levTextField")->text(), c.levText);
    EXPECT_EQ(bar1->childAs<TextField>("expmTextField")->text(), c.expText);
    EXPECT_EQ(bar1->childAs<TextField>("cutext")->text(), "2");
    EXPECT_EQ(bar1->childAs<TextField>("cotext")->text(), "3");
    EXPECT_NEAR(bar1->child("bar2")->scaleX,
                static_cast<double>(c.expp) / GrowthScreen::needOf(c.lev), 1e-9);
  }
}

// A hand-edited record with a negative experience draws an empty bar, not a mirrored one.
TEST(GrowthHud, NegativeExperienceDrawsAnEmptyBar) {
  for (const char* expp : {"-1", "-29", "-400", "-2147483648"}) {
    SCOPED_TRACE(expp);
    Growth g({"ft true", "lev 0", std::string("expp ") + expp, "cp 1", "num 0",
              "oldtime " + std::to_string(kNowS)});
    g.ticks(1);
    EXPECT_EQ(g.screen().child("bar1")->child("bar2")->scaleX, 0.0);
  }
}

TEST(GrowthGirl, StaysInHerBandDrawnSmallerNearItsTop) {
  Growth g(afterOpening({"cp 1", "num 0", "oldtime " + std::to_string(kNowS)}), 42);
  CardboardBox* box = g.screen().box();
  double minY = 1e9, maxY = -1e9;
  for (int i = 0; i < 6000; ++i) {
    g.ticks(1);
    // The bounce only reverses a step that points further out, and a new action drawn
    // right at the edge may take one more step out before it is reversed.
    ASSERT_GE(box->x, 98);
    ASSERT_LE(box->x, 542);
    ASSERT_GE(box->y, 548);
    ASSERT_LE(box->y, 902);
    minY = std::min(minY, box->y);
    maxY = std::max(maxY, box->y);
    Clip* k1 = box->k1();
    ASSERT_NEAR(k1->scaleX, 1 - (900 - box->y) / 1500, 1e-9);
  }
  EXPECT_LT(minY, 700);  // she really roams the band
  EXPECT_GT(maxY, 750);
}

TEST(GrowthGirl, BreathesGentlyOnlyWhileSheStandsStill) {
  Growth g(afterOpening({"cp 1", "num 0", "oldtime " + std::to_string(kNowS)}), 42);
  CardboardBox* box = g.screen().box();
  double lowest = 2, highest = 0;
  int standing = 0;
  for (int i = 0; i < 3000; ++i) {
    g.ticks(1);
    Clip* k1 = box->k1();
    const double breath = k1->scaleY / k1->scaleX;
    if (k1->currentLabel() != "ls") {
      ASSERT_EQ(breath, 1.0) << "tick " << i << ", pose " << k1->currentLabel();
      continue;
    }
    ++standing;
    lowest = std::min(lowest, breath);
    highest = std::max(highest, breath);
  }
  ASSERT_GT(standing, 96);  // she stood for at least one whole breath
  EXPECT_NEAR(lowest, 1.0, 0.002);
  EXPECT_NEAR(highest, 1.012, 0.002);
}

TEST(GrowthGirl, ReactsToASwipeForAboutTwentyFiveTicks) {
  Growth g(afterOpening({"cp 3", "num 1", "oldtime " + std::to_string(kNowS)}));
  Item* item = g.screen().items().at(0);
  item->x = 300;
  item->y = 320;
  swipeAcross(*g.runner, *item);
  CardboardBox* box = g.screen().box();
  int reacting = 0;
  for (int i = 0; i < 60; ++i) {
    g.ticks(1);
    if (box->k1()->currentLabel() == "la") ++reacting;
  }
  EXPECT_GE(reacting, 22);
  EXPECT_LE(reacting, 30);
}

}  // namespace
}  // namespace pomrin

namespace pomrin {
namespace {

TEST(GrowthScreenCounter, EleventhEmptyingRequestsTheInterstitialThenEveryTenth) {
  Growth g(afterOpening({"cp 1", "num 0", "oldtime " + std::to_string(kNowS)}));
  GrowthScreen& s = g.screen();
  g.ticks(20);
  EXPECT_EQ(s.cmc, 0);  // a visit that starts empty counts nothing until the field has had items
  std::vector<int> cmcAfterEachEmptying;
  for (int round = 0; round < 11; ++round) {
    s.fruitSet(1);
    g.ticks(1);  // the field has items: cont set
    EXPECT_TRUE(s.cont);
    s.itemAbsorbed(*s.items().at(0));
    g.ticks(1);  // the field is empty: counted
    cmcAfterEachEmptying.push_back(s.cmc);
  }
  EXPECT_EQ(cmcAfterEachEmptying, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
  // The eleventh emptying left cont set: the same empty spell counts once more next tick.
  EXPECT_TRUE(s.cont);
  g.ticks(1);
  EXPECT_EQ(s.cmc, 1);
  EXPECT_FALSE(s.cont);
}

TEST(GrowthDeterminism, SameSeedSameGameDifferentSeedAnother) {
  auto run = [](uint64_t seed) {
    Growth g(afterOpening(), seed);
    g.ticks(300);
    test::ok(*g.runner, "drag 40 500 600 500 60");
    g.ticks(300);
    return g.runner->exec("tree game");
  };
  const std::string a = run(5);
  EXPECT_EQ(a, run(5));
  EXPECT_NE(a, run(6));
}

// New items never fade in over her face, and keeping them off it draws nothing more from
// the random sequence: with her in the middle or far aside, the same seed gives the same
// kinds, the same y and the same next draw; only the places in her face's zone move.
TEST(GrowthMoments, NewItemsKeepOffHerFaceWithTheSameRandomDraws) {
  auto spawn = [](double boxX) {
    Growth g(afterOpening({"cp 1", "num 0", "oldtime " + std::to_string(kNowS)}), 5);
    GrowthScreen& s = g.screen();
    s.box()->Pause();
    s.box()->x = boxX;
    s.box()->y = 800;
    s.fruitSet(300);
    std::vector<std::tuple<std::string, double, double>> made;
    for (Item* i : s.items()) made.emplace_back(i->symbolName(), i->x, i->y);
    return std::make_pair(made, g.runner->stage().random());
  };
  const auto [middle, nextMiddle] = spawn(320);
  const auto [aside, nextAside] = spawn(-1000);  // no place is near a face out there
  ASSERT_EQ(middle.size(), aside.size());
  EXPECT_EQ(nextMiddle, nextAside);
  int moved = 0;
  for (size_t i = 0; i < middle.size(); ++i) {
    const auto& [kind, x, y] = middle[i];
    const auto& [kindAside, xAside, yAside] = aside[i];
    EXPECT_EQ(kind, kindAside);
    EXPECT_EQ(y, yAside);
    EXPECT_GE(x, 40);
    EXPECT_LE(x, 639);
    const bool inZone =
        std::abs(x - 320) < GrowthScreen::kFaceHalfWidth &&
        std::abs(y - (800 - GrowthScreen::kFaceAboveBox)) < GrowthScreen::kFaceHalfHeight;
    EXPECT_FALSE(inZone) << x << "," << y;
    if (x != xAside) ++moved;
  }
  EXPECT_GT(moved, 0);  // 300 draws do fall into the zone
}

// The absorb ends in a burst with the experience gained floating up, which goes away by
// itself.
TEST(GrowthMoments, TheAbsorbShowsItsGainAndTheBurstGoesAway) {
  for (bool endf : {false, true}) {
    SCOPED_TRACE(endf ? "endf" : "first run");
    Growth g(afterOpening({"cp 1", "num 1", "oldtime " + std::to_string(kNowS),
                           std::string("endf ") + (endf ? "true" : "false")}));
    GrowthScreen& s = g.screen();
    s.box()->Pause();
    Item* item = s.items().at(0);
    item->x = s.box()->x;
    item->y = s.box()->y - 240;
    swipeAcross(*g.runner, *item);
    AbsorbPop* pop = nullptr;
    for (int t = 0; t < 60 && !pop; ++t) {
      g.ticks(1);
      for (size_t i = 0; i < s.numChildren() && !pop; ++i)
        pop = dynamic_cast<AbsorbPop*>(s.childAt(i));
    }
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(s.expp, endf ? 4 : 2);
    EXPECT_EQ(pop->childAs<TextField>("gain")->text(), endf ? "+4" : "+2");
    const NodeId id = pop->id();
    g.ticks(AbsorbPop::kLastFrame);
    EXPECT_EQ(g.runner->stage().resolve(id), nullptr);
  }
}

// While a boost runs the fever state loops and its gauge empties with the boost's time;
// when the boost ends it is idle again.
TEST(GrowthMoments, FeverKeepsItsLookWhileTheBoostRuns) {
  Growth g(afterOpening({"cp 1", "num 0", "oldtime " + std::to_string(kNowS)}));
  GrowthScreen& s = g.screen();
  auto* state = s.childAs<FeverState>("feverMc");
  ASSERT_NE(state, nullptr);
  g.ticks(5);
  EXPECT_EQ(state->currentFrame(), 1);
  s.flagad = true;
  g.ticks(1);
  ASSERT_TRUE(s.mon);
  EXPECT_GE(state->currentFrame(), FeverState::kLoopFirst);
  const Node* gauge = state->child("gauge");
  ASSERT_NE(gauge, nullptr);
  double last = gauge->scaleX;
  EXPECT_GT(last, 0.95);
  const int rate = g.runner->stage().tickRate();
  for (int second = 1; second <= 10; ++second) {
    g.ticks(rate);
    ASSERT_TRUE(s.mon) << second;
    EXPECT_LT(gauge->scaleX, last) << second;
    EXPECT_NEAR(gauge->scaleX, 1.0 - second / GrowthScreen::kFeverSeconds, 0.05) << second;
    last = gauge->scaleX;
  }
  g.ticks(2 * rate);
  EXPECT_FALSE(s.mon);
  EXPECT_EQ(state->currentFrame(), 1);
}

}  // namespace
}  // namespace pomrin
