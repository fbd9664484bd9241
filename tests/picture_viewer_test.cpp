// The album's picture viewer: pictures shown and replaced, the detail buttons of the
// ending pictures, the detail page closed by the next release (not by the one that
// opened it), the bonus page once all nine endings are reached, closing and reopening.
#include "collection/picture_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "collection/album_page.h"
#include "collection/album_screen.h"
#include "collection/future_notes.h"
#include "engine/stage.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

// Every album flag set, plus the given record; on the album once set up.
struct Viewer {
  test::TempDir dir;
  std::unique_ptr<ScenarioRunner> runner;

  explicit Viewer(const std::vector<std::string>& sets = {}) {
    runner = std::make_unique<ScenarioRunner>(test::runnerOptions(dir.str()));
    EXPECT_EQ(runner->exec("set ft true"), "ok");
    for (int m = 2; m <= 25; ++m)
      EXPECT_EQ(runner->exec("set m" + std::to_string(m) + " true"), "ok");
    for (const std::string& s : sets) EXPECT_EQ(runner->exec("set " + s), "ok") << s;
    test::ok(*runner, "tick 16");
    test::closePromotion(*runner);
    EXPECT_EQ(runner->exec("tap game/albumBtn"), "ok");
    test::ok(*runner, "tick 1");
  }
  AlbumScreen& alb() { return *dynamic_cast<AlbumScreen*>(runner->find("alb")); }
  PictureViewer& plf() { return *dynamic_cast<PictureViewer*>(alb().plf()); }
  Clip& stlmc() { return *plf().stlmc(); }
  // The click the stage delivers for a tap on the entry of picture n (the pages under
  // an open picture or off screen cannot be reached by the pointer).
  void clickEntry(int n) {
    AlbumPage& page = *alb().level((n - 1) / 12 + 1);
    page.child("em" + std::to_string((n - 1) % 12 + 1))->emitPointer(PointerEvent::Click);
  }
  // A real tap on the entry of picture n: slide to its page first.
  void tapEntry(int n) {
    const int page = (n - 1) / 12 + 1;
    while (alb().p < page) test::ok(*runner, "swipe left");
    while (alb().p > page) test::ok(*runner, "swipe right");
    runner->runTicks(40);
    ASSERT_EQ(runner->exec("tap alb/level" + std::to_string(page) + "/em" +
                           std::to_string((n - 1) % 12 + 1)),
              "ok");
  }
  // The centre of a node in stage coordinates.
  Point centre(const Node& n) {
    Rect b = n.stageBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
};

std::string detailButton(int k) { return "stl" + std::to_string(k) + "Btn"; }

TEST(PictureViewer, EndingPicturesAloneArmTheirOwnDetailButton) {
  Viewer v;
  EXPECT_EQ(v.plf().currentFrame(), 1);
  EXPECT_EQ(v.plf().child("picture"), nullptr);
  for (int n = 1; n <= 25; ++n) {
    SCOPED_TRACE(mName(n));
    v.clickEntry(n);
    EXPECT_EQ(v.plf().currentFrame(), n + 1);
    EXPECT_EQ(v.plf().currentLabel(), mName(n));
    auto* picture = v.plf().childAs<Picture>("picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->picture(), "album/m" + std::to_string(n));
    EXPECT_NE(v.plf().child("backMc"), nullptr);
    const int ending = n >= 17 ? n - 16 : 0;
    for (int k = 1; k <= 9; ++k) {
      Node* b = v.plf().child(detailButton(k));
      EXPECT_EQ(b != nullptr, k == ending) << detailButton(k);
      if (b) {
        EXPECT_TRUE(b->listening(PointerEvent::Click, v.plf(), detailButton(k) + "Click"));
      }
    }
    EXPECT_EQ(v.stlmc().currentFrame(), 1);
  }
}

TEST(PictureViewer, DetailPageClosesOnTheNextReleaseNotOnTheOpeningOne) {
  struct Case {
    int picture;
    int page;  // stlmc frame
  };
  const std::vector<Case> cases = {{19, 4}, {17, 2}, {25, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(mName(c.picture));
    Viewer v;
    v.tapEntry(c.picture);
    v.runner->runTicks(1);  // the picture's back button arms
    EXPECT_EQ(v.plf().currentFrame(), c.picture + 1);
    Node* button = v.plf().child(detailButton(c.picture - 16));
    ASSERT_NE(button, nullptr);
    const Point at = v.centre(*button);
    v.runner->stage().pointerDown(at.x, at.y);
    EXPECT_EQ(v.stlmc().currentFrame(), 1);
    v.runner->stage().pointerUp(at.x, at.y);
    EXPECT_EQ(v.stlmc().currentFrame(), c.page);  // the opening release has passed
    v.runner->runTicks(5);
    EXPECT_EQ(v.stlmc().currentFrame(), c.page);
    v.runner->stage().pointerDown(500, 300);
    EXPECT_EQ(v.stlmc().currentFrame(), c.page);
    v.runner->stage().pointerUp(500, 300);
    EXPECT_EQ(v.stlmc().currentFrame(), 1);
    EXPECT_EQ(v.plf().currentFrame(), c.picture + 1);  // the picture stays shown
    // Nothing of the closed page is left listening.
    test::ok(*v.runner, "tap alb/plf/picture");
    EXPECT_EQ(v.stlmc().currentFrame(), 1);
    EXPECT_EQ(v.plf().currentFrame(), c.picture + 1);
  }
}

// Each ending's detail page writes that future's own lines; the bonus page has none.
TEST(PictureViewer, EachDetailPageShowsTheLinesAboutItsFuture) {
  const FutureNotes notes = loadFutureNotes(build::kSourceAssetsDir);
  Viewer v({"endn 9"});
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE("end" + std::to_string(k));
    v.clickEntry(16 + k);
    ASSERT_NE(v.plf().child(detailButton(k)), nullptr);
    v.plf().child(detailButton(k))->emitPointer(PointerEvent::Click);
    ASSERT_EQ(v.stlmc().currentFrame(), k + 1);
    auto* about = v.stlmc().childAs<TextField>("about");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), notes[static_cast<size_t>(k - 1)]);
    for (int other = 1; other < k; ++other)
      EXPECT_NE(about->text(), notes[static_cast<size_t>(other - 1)]);
  }
  v.clickEntry(1);
  ASSERT_NE(v.plf().child("bonusMc"), nullptr);
  v.plf().child("bonusMc")->child("stlBtn")->emitPointer(PointerEvent::Click);
  EXPECT_EQ(v.stlmc().currentFrame(), 11);
  EXPECT_EQ(v.stlmc().child("about"), nullptr);
}

TEST(PictureViewer, AFutureWithoutItsLinesStopsTheStartNamingTheFileAndEnding) {
  test::TempDir dir;
  const auto assets = test::copyOfAssets(dir);
  const auto file = futureNotesPath(assets.string());
  json doc = json::parse(std::ifstream(file));
  doc["futures"].erase("end6");
  std::ofstream(file) << doc.dump();
  const std::string what = test::startError(assets.string());
  EXPECT_NE(what.find(file), std::string::npos) << what;
  EXPECT_NE(what.find("no note for \"end6\""), std::string::npos) << what;
}

TEST(PictureViewer, BackWhileADetailPageIsOpenClosesThePageThenThePicture) {
  Viewer v;
  v.tapEntry(19);
  v.runner->runTicks(1);
  ASSERT_EQ(v.runner->exec("tap alb/plf/stl3Btn"), "ok");
  ASSERT_EQ(v.stlmc().currentFrame(), 4);
  ASSERT_EQ(v.runner->exec("tap alb/plf/backMc/backBtn"), "ok");
  EXPECT_EQ(v.plf().currentFrame(), 1);
  EXPECT_EQ(v.plf().child("stlmc"), nullptr);
  EXPECT_EQ(v.runner->stage().rootClip()->currentLabel(), "album");
}

TEST(PictureViewer, BonusButtonOnlyOnceAllNineEndingsAreReached) {
  for (int endn : {0, 1, 8, 9}) {
    SCOPED_TRACE(endn);
    Viewer v({"endn " + std::to_string(endn)});
    v.tapEntry(1);
    v.runner->runTicks(1);
    auto* bonus = v.plf().childAs<BonusButton>("bonusMc");
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->endn, endn);
    EXPECT_EQ(bonus->currentFrame(), endn == 9 ? 2 : 1);
    Node* stl = bonus->child("stlBtn");
    EXPECT_EQ(stl != nullptr, endn == 9);
    if (!stl) continue;
    ASSERT_EQ(v.runner->exec("tap alb/plf/bonusMc/stlBtn"), "ok");
    EXPECT_EQ(v.stlmc().currentFrame(), 11);
    test::ok(*v.runner, "tap alb/plf/picture");
    EXPECT_EQ(v.stlmc().currentFrame(), 1);
  }
}

TEST(PictureViewer, AnotherEntryReplacesThePictureShown) {
  struct Case {
    int first, second;
  };
  const std::vector<Case> cases = {{2, 5}, {5, 19}, {19, 25}, {25, 1}, {17, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
    Viewer v;
    v.clickEntry(c.first);
    v.clickEntry(c.second);
    EXPECT_EQ(v.plf().currentFrame(), c.second + 1);
    EXPECT_EQ(v.plf().childAs<Picture>("picture")->picture(), "album/m" + std::to_string(c.second));
    for (int k = 1; k <= 9; ++k) {
      EXPECT_EQ(v.plf().child(detailButton(k)) != nullptr, c.second - 16 == k) << detailButton(k);
    }
    // The upper rows are under the open picture: a tap there does not reach them.
    test::ok(*v.runner, "tap alb/level1/em3");
    EXPECT_EQ(v.plf().currentFrame(), c.second + 1);
  }
}

// The picture stands above the bottom row of the page, which stays bright and tappable:
// a press and release at an entry's place on the stage shows that entry's picture in
// place of the one shown, on either page, over an ending picture with its detail button
// too. A closed entry there ignores the tap and the picture stays.
TEST(PictureViewer, TappingAnEntryBelowTheOpenPictureReplacesIt) {
  struct Case {
    int shown, tapped;
    bool tappedOpen;
  };
  const std::vector<Case> cases = {
      {1, 10, true}, {5, 11, true}, {12, 12, true}, {17, 22, true}, {19, 24, true}, {2, 11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(mName(c.shown) + " then " + mName(c.tapped));
    Viewer v(c.tappedOpen ? std::vector<std::string>{} : std::vector<std::string>{"m11 false"});
    v.tapEntry(c.shown);
    v.runner->runTicks(1);
    ASSERT_EQ(v.plf().currentFrame(), c.shown + 1);
    ASSERT_TRUE(json::parse(v.runner->exec("events")).is_array());  // drops the first tap's sound
    AlbumPage& page = *v.alb().level((c.tapped - 1) / 12 + 1);
    Node* entry = page.child("em" + std::to_string((c.tapped - 1) % 12 + 1));
    ASSERT_NE(entry, nullptr);
    const Point at = v.centre(*entry);
    const std::string xy =
        std::to_string(std::lround(at.x)) + " " + std::to_string(std::lround(at.y));
    test::ok(*v.runner, "down " + xy);
    test::ok(*v.runner, "up " + xy);
    test::ok(*v.runner, "tick 1");
    const int expected = c.tappedOpen ? c.tapped : c.shown;
    EXPECT_EQ(v.plf().currentFrame(), expected + 1);
    EXPECT_EQ(v.plf().childAs<Picture>("picture")->picture(), "album/m" + std::to_string(expected));
    EXPECT_NE(v.plf().child("backMc"), nullptr);
    for (int k = 1; k <= 9; ++k)
      EXPECT_EQ(v.plf().child(detailButton(k)) != nullptr, expected - 16 == k) << detailButton(k);
    const json events = json::parse(v.runner->exec("events"));
    const json click = {{"type", "effect"}, {"sound", "ClickSE"}};
    EXPECT_EQ(std::count(events.begin(), events.end(), click), c.tappedOpen ? 1 : 0) << events;
  }
}

TEST(PictureViewer, ClosingAndReopeningArmsTheDetailButtonAgain) {
  Viewer v;
  v.tapEntry(19);
  v.runner->runTicks(1);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(v.runner->exec("tap alb/plf/backMc/backBtn"), "ok");
    EXPECT_EQ(v.plf().currentFrame(), 1);
    EXPECT_EQ(v.plf().child("stl3Btn"), nullptr);
    // The back button closes once: after the viewer closed nothing listens on it.
    ASSERT_EQ(v.runner->exec("tap alb/level2/em7"), "ok");
    EXPECT_EQ(v.plf().currentFrame(), 20);
    v.runner->runTicks(1);
    ASSERT_EQ(v.runner->exec("tap alb/plf/stl3Btn"), "ok");
    EXPECT_EQ(v.stlmc().currentFrame(), 4);
    test::ok(*v.runner, "tap alb/plf/picture");
    EXPECT_EQ(v.stlmc().currentFrame(), 1);
  }
}

// A picture opens with its number and title under it and scales in about the card's
// centre, ending exactly where the layout places it; another picture shown during the
// scale-in starts again from the same placement.
TEST(PictureViewer, APictureScalesInWithItsNumberAndTitle) {
  struct Case {
    int picture;
    const char* caption;
  };
  const std::vector<Case> cases = {
      {1, "No.1　はじめての成長"}, {16, "No.16　屋根の上の望遠鏡"}, {25, "No.25　END 9　科学者"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(mName(c.picture));
    Viewer v;
    v.clickEntry(c.picture);
    EXPECT_EQ(v.plf().childAs<TextField>("caption")->text(), c.caption);
    auto* picture = v.plf().childAs<Picture>("picture");
    EXPECT_NEAR(picture->scaleX, 0.85 * PictureViewer::kScaleInFrom, 1e-9);
    EXPECT_LT(picture->alpha, 0.01);
    v.runner->runTicks(PictureViewer::kScaleInTicks / 2);
    EXPECT_GT(picture->scaleX, 0.85 * PictureViewer::kScaleInFrom);
    EXPECT_LT(picture->scaleX, 0.85);
    v.clickEntry(c.picture == 1 ? 2 : 1);  // another picture during the scale-in
    v.runner->runTicks(PictureViewer::kScaleInTicks);
    picture = v.plf().childAs<Picture>("picture");
    EXPECT_DOUBLE_EQ(picture->scaleX, 0.85);
    EXPECT_DOUBLE_EQ(picture->x, 97);
    EXPECT_DOUBLE_EQ(picture->y, 46);
    EXPECT_DOUBLE_EQ(picture->alpha, 1);
    EXPECT_DOUBLE_EQ(v.plf().child("dim")->alpha, 1);  // the dim does not move
  }
}

TEST(PictureViewer, ACaptionFileWithoutATitleNamesFileAndEntry) {
  test::TempDir dir;
  const auto assets = test::copyOfAssets(dir);
  const auto file = assets / "text" / "picture_titles.json";
  std::ofstream(file) << R"({"caption": "No.{n} {title}", "titles": {"m1": "a"}})";
  try {
    loadPictureCaptions(assets.string());
    FAIL() << "loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("\"m2\""), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace pomrin

namespace pomrin {
namespace {

// The open picture covers the page's upper three rows (docs/album_viewer.md says why):
// a tap on a covered entry's place reaches the picture, not the entry, and once the
// picture is closed with its back button that entry opens its own picture.
TEST(PictureViewer, AnEntryUnderTheOpenPictureIsOneBackTapAway) {
  Viewer v;
  v.tapEntry(2);
  v.runner->runTicks(1);
  ASSERT_EQ(v.plf().currentFrame(), 3);
  Node* covered = v.alb().level(1)->child("em5");
  const Point at = v.centre(*covered);
  const std::string xy =
      std::to_string(std::lround(at.x)) + " " + std::to_string(std::lround(at.y));
  test::ok(*v.runner, "down " + xy);
  test::ok(*v.runner, "up " + xy);
  test::ok(*v.runner, "tick 1");
  EXPECT_EQ(v.plf().currentFrame(), 3);  // the picture stays
  test::ok(*v.runner, "tap alb/plf/backMc/backBtn");
  test::ok(*v.runner, "tick 1");
  ASSERT_EQ(v.plf().currentFrame(), 1);
  test::ok(*v.runner, "down " + xy);
  test::ok(*v.runner, "up " + xy);
  test::ok(*v.runner, "tick 1");
  EXPECT_EQ(v.plf().currentFrame(), 6);  // m5
}

}  // namespace
}  // namespace pomrin
