// The last beat of every ending is her full-figure still. The title card ("END n" and its
// name) and the closing card come in above her head: through the real renderer, the band
// of the still where she stands shows the still itself, under the closing clip's dimming
// only, and the cards are drawn above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/stage.h"
#include "picture_file.h"
#include "platform/sdl/screenshot.h"
#include "shell/main_timeline.h"
#include "test_support.h"

namespace pomrin {
namespace {

using test::PictureFile;

// Mean difference per channel between the shot and the still dimmed as the closing clip
// dims it (#4a3a35 at alpha 0.25), over rows y0 .. y1.
double meanDifference(const PictureFile& shot, const PictureFile& still, int y0, int y1) {
  const int dark[3] = {0x4a, 0x3a, 0x35};
  double sum = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const double want = still.at(x, y)[c] * 0.75 + dark[c] * 0.25;
        sum += std::abs(shot.at(x, y)[c] - want);
      }
    }
  }
  return sum / (3.0 * shot.width * (y1 - y0));
}

TEST(EndingStill, TheLastBeatShowsHerWholeFigureWithTheCardsAboveHerHead) {
  // her figure in every still: from above her hat down to her box (stills.py: her box's
  // bottom at 880, her 240-unit sprite frame at 2.4)
  constexpr int kHerTop = 320, kHerBottom = 880;
  for (int k = 1; k <= 9; ++k) {
    const std::string screen = "end" + std::to_string(k);
    SCOPED_TRACE(screen);
    test::TempDir dir;
    ScenarioRunner runner(test::runnerOptions(dir.str()));
    test::ok(runner, "set ft true");
    test::ok(runner, "tick 20");
    static_cast<MainTimeline&>(*runner.stage().rootClip()).gotoScreen(screen);
    auto* scene = dynamic_cast<Clip*>(runner.find(screen));
    ASSERT_NE(scene, nullptr);
    {
      Stage::Scope scope(runner.stage());
      scene->gotoAndStop(scene->totalFrames());
    }
    test::ok(runner, "tick 95");  // the closing clip reaches its last frame
    auto* still = dynamic_cast<Picture*>(runner.find(screen + "/still"));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->picture(), "still/" + screen);

    const std::string shotFile = (std::filesystem::path(dir.str()) / "shot.png").string();
    test::ok(runner, "screenshot " + shotFile);
    const PictureFile shot = test::readPicture(shotFile);
    const PictureFile art = test::readPicture(
        (std::filesystem::path(build::kBuiltArtDir) / ("still/" + screen + ".png")).string());
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(art.width, 640);
    // where she stands: nothing but the still
    EXPECT_LT(meanDifference(shot, art, kHerTop, kHerBottom), 2.0);
    // above her head: the title card and the closing card
    EXPECT_GT(meanDifference(shot, art, 20, 96), 20.0);
    EXPECT_GT(meanDifference(shot, art, 130, 300), 20.0);
  }
}

}  // namespace
}  // namespace pomrin
