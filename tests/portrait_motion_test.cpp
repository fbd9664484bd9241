// Her portrait lives in the story scenes: the blink schedule, the mouth while the box
// types and the hop on a face change, first on their own, then on the real `def` scene.
#include "story/portrait_motion.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/stage.h"
#include "shell/main_timeline.h"
#include "story/dialogue_box.h"
#include "story/story_clip.h"
#include "test_support.h"

namespace pomrin {
namespace {

TEST(PortraitMotion, SheBlinksForThreeTicksAndNeverGoesTwoSecondsWithout) {
  const PortraitMotion motion;
  int run = 0, sinceBlink = 0, longestGap = 0;
  for (int64_t t = 0; t < 3 * PortraitMotion::kBlinkCycle; ++t) {
    const bool shut = motion.at(t, false).frame == "_blink";
    if (shut) {
      ++run;
      sinceBlink = 0;
    } else {
      if (run != 0) {
        EXPECT_EQ(run, PortraitMotion::kBlinkTicks) << "blink ending on tick " << t;
      }
      run = 0;
      longestGap = std::max(longestGap, ++sinceBlink);
    }
  }
  EXPECT_LT(longestGap, 60);  // 2 s at 30 ticks a second
  EXPECT_GT(longestGap, 30);  // and not a flutter
}

TEST(PortraitMotion, TheMouthMovesOnlyWhileTheLineIsTyped) {
  const PortraitMotion motion;
  std::set<std::string_view> typing, still;
  for (int64_t t = 0; t < PortraitMotion::kBlinkCycle; ++t) {
    const PortraitPose open = motion.at(t, true);
    typing.insert(open.frame);
    still.insert(motion.at(t, false).frame);
    // a blink wins over a word: the eyes close with the mouth
    if (motion.at(t, false).frame == "_blink") {
      EXPECT_EQ(open.frame, "_blink") << t;
    }
    // open and shut in turns of three ticks
    if (open.frame != "_blink" && motion.at(t + 3, true).frame != "_blink") {
      EXPECT_NE(open.frame, motion.at(t + 3, true).frame) << t;
    }
  }
  EXPECT_EQ(typing, (std::set<std::string_view>{"", "_talk", "_blink"}));
  EXPECT_EQ(still, (std::set<std::string_view>{"", "_blink"}));
}

TEST(PortraitMotion, AFaceChangeGivesAHopThatLandsWhereItStarted) {
  PortraitMotion motion;
  motion.faceChanged(100);
  EXPECT_EQ(motion.at(99, false).dy, 0);
  double highest = 0;
  int64_t t = 100;
  for (; motion.hopping(t); ++t) highest = std::min(highest, motion.at(t, false).dy);
  EXPECT_LE(highest, -8);  // a hop you can see
  EXPECT_LE(t - 100, 10);  // and a short one
  EXPECT_EQ(motion.at(t, false).dy, 0);
  EXPECT_FALSE(motion.hopping(t + 100));
}

// The frame picture over `chara`, or "" while she is drawn as she is.
std::string lifeShown(Picture& chara) {
  auto* life = chara.childAs<Picture>("life");
  return life && life->visible ? life->picture() : "";
}

TEST(LivePortrait, InTheFirstSceneSheBlinksTalksAndHopsBetweenLines) {
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  test::ok(runner, "set ft true");
  test::ok(runner, "tick 20");
  static_cast<MainTimeline&>(*runner.stage().rootClip()).gotoScreen("def");
  const StoryLines lines = loadStoryLines(build::kSourceAssetsDir, "def");
  const auto& before = lines.section("before");
  ASSERT_NE(before.at(0).face, before.at(1).face) << "the test needs a face change";
  auto* scene = dynamic_cast<StoryClip*>(runner.find("def"));
  ASSERT_NE(scene, nullptr);
  test::ok(runner, "tick 29");
  ASSERT_EQ(scene->currentFrame(), 2);
  auto* chara = dynamic_cast<Picture*>(runner.find("def/chara"));
  ASSERT_NE(chara, nullptr);

  // Two seconds of the first line with no input: the eyes close and the mouth moves,
  // while `chara` keeps naming the line's face.
  const std::string base = portraitOf(1, before[0].face);
  std::set<std::string> frames;
  for (int t = 0; t < 60; ++t) {
    test::ok(runner, "tick");
    const std::string shown = lifeShown(*chara);
    if (!shown.empty()) {
      EXPECT_NE(runner.stage().library().picture(shown), nullptr) << shown;
      frames.insert(shown);
    }
    ASSERT_EQ(chara->picture(), base);
  }
  EXPECT_EQ(frames, (std::set<std::string>{base + "_blink", base + "_talk"}));
  ASSERT_TRUE(scene->textBox()->lineComplete());
  // Once the line is complete the mouth rests.
  for (int t = 0; t < 20; ++t) {
    test::ok(runner, "tick");
    EXPECT_NE(lifeShown(*chara), base + "_talk");
  }

  // The next line has another face: she hops and lands where she stood.
  const double home = chara->y;
  test::ok(runner, "up 100 100");
  ASSERT_EQ(scene->myData, before[1].text);
  EXPECT_EQ(chara->picture(), portraitOf(1, before[1].face));
  double highest = home;
  for (int t = 0; t < 15; ++t) {
    test::ok(runner, "tick");
    highest = std::min(highest, chara->y);
  }
  EXPECT_LT(highest, home - 5);
  EXPECT_EQ(chara->y, home);
}

}  // namespace
}  // namespace pomrin
