// The dialogue box: typewriter timing, the three states, one release one step, and the
// release that ends a line not reaching the next line. Driven on a bare stage with the
// game's own box layout and a small story clip whose frames carry the lines of each case
// (so that one-character and empty lines can be tried), and once through the real `def`.
#include "story/dialogue_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/stage.h"
#include "engine/text_layout.h"
#include "shell/main_timeline.h"
#include "story/story_clip.h"
#include "test_support.h"

namespace pomrin {
namespace {

// Lines of the test story clip by frame; a frame missing here sets no line.
std::map<int, std::string> gLines;

class TestStory : public StoryClip {
 public:
  explicit TestStory(const ClipInit& init) : StoryClip(init) {
    for (int f = 1; f <= def().frames; ++f) {
      script(f, [this, f] {
        stop();
        if (auto it = gLines.find(f); it != gLines.end()) setLine({.text = it->second});
      });
    }
  }
};

template <class T>
ClipFactory factory() {
  return [](const ClipInit& init) { return std::make_unique<T>(init); };
}

// A stage whose root is a story clip of `frames` frames holding the box from frame 2 on.
struct BoxRig {
  explicit BoxRig(std::map<int, std::string> lines, int frames = 6) {
    gLines = std::move(lines);
    classes.add("シンボル526_5", factory<DialogueBox>());
    classes.add("シンボル527_6", factory<NextIndicator>());
    classes.add("TestStory", factory<TestStory>());
    lib.useClasses(classes);
    lib.loadPictures((std::filesystem::path(build::kBuiltArtDir) / "pictures.json").string());
    lib.loadLayoutFile(
        (std::filesystem::path(build::kSourceAssetsDir) / "layout" / "story_box.json").string());
    const std::string n = std::to_string(frames);
    lib.loadLayoutText(
        R"({"symbols": {"TestStory": {"frames": )" + n +
            R"(, "children": [{"name": "textBox", "symbol": "シンボル526_5", "frames": [2, )" + n +
            "]}]}}}",
        "test_story.json");
    lib.applyExtensions();
    lib.validate();
    stage = std::make_unique<Stage>(lib, 30, 1);
    stage->createRoot("TestStory");
  }

  Clip& story() { return *stage->rootClip(); }
  DialogueBox* box() { return story().childAs<DialogueBox>("textBox"); }
  std::string shown() { return box()->childAs<TextField>("myField")->text(); }
  int indicator() { return box()->childAs<Clip>("nexthbt")->currentFrame(); }
  bool mouseUpRegistered() { return stage->hasStageRelease(*box(), "MouseUp"); }
  // Starts the story on its first line frame, between two ticks.
  void begin() {
    Stage::Scope scope(*stage);
    story().gotoAndStop(2);
    start = stage->gameTimeMs();
  }
  void release(double x = 320, double y = 480) {
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
  }

  ClipClasses classes;
  SymbolLibrary lib;
  std::unique_ptr<Stage> stage;
  double start = 0;
};

TEST(DialogueBox, TypesTwentyCharactersASecond) {
  const std::vector<std::string> lines = {"「あ」", "「ボク、ポムリン。」", "a",
                                          "「見て見て！ボク、ちょっとだけ背がのびたよ！」"};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    BoxRig rig({{2, line}});
    rig.begin();
    const int n = static_cast<int>(charCount(line));
    ASSERT_EQ(rig.box()->dataLen, n);
    EXPECT_EQ(rig.shown(), "");
    EXPECT_EQ(rig.indicator(), 1);
    for (int t = 1; t <= 3 * n + 3; ++t) {
      rig.stage->tick();
      const double elapsed = rig.stage->gameTimeMs() - rig.start;
      const int expected = std::min(n, static_cast<int>(std::floor(elapsed / 50.0 + 1e-9)));
      ASSERT_EQ(rig.box()->cnt, expected) << "after " << elapsed << " ms";
      ASSERT_EQ(rig.shown(), firstChars(line, static_cast<size_t>(expected)));
      ASSERT_EQ(rig.indicator(), elapsed + 1e-9 >= n * 50.0 ? 2 : 1)
          << "after " << elapsed << " ms";
    }
    // Complete: the timer is done, the line stays and waits for a release.
    EXPECT_EQ(rig.box()->cnt, n);
    EXPECT_FALSE(rig.box()->textTimer.running());
    EXPECT_TRUE(rig.mouseUpRegistered());
    EXPECT_EQ(rig.story().currentFrame(), 2);
  }
}

TEST(DialogueBox, EmptyLineIsCompleteOnTheFirstTimerEvent) {
  // A release before the first event ends it at once; otherwise the event completes it.
  for (const bool releaseFirst : {true, false}) {
    SCOPED_TRACE(releaseFirst);
    BoxRig rig({{2, ""}, {3, "「次」"}});
    rig.begin();
    EXPECT_EQ(rig.box()->dataLen, 0);
    if (releaseFirst) {
      rig.release();
      EXPECT_EQ(rig.story().currentFrame(), 3);
      EXPECT_EQ(rig.box()->myData, "「次」");
      continue;
    }
    rig.stage->tick();  // 33 ms: not due yet
    EXPECT_EQ(rig.indicator(), 1);
    rig.stage->tick();  // 66 ms: the first event
    EXPECT_EQ(rig.indicator(), 2);
    EXPECT_EQ(rig.shown(), "");
    EXPECT_FALSE(rig.box()->textTimer.running());
    rig.release();
    EXPECT_EQ(rig.story().currentFrame(), 3);
  }
}

TEST(DialogueBox, OneReleaseIsOneStep) {
  struct Case {
    const char* name;
    int ticksBefore;     // ticks between the start of the line and the release
    bool completesOnly;  // the release shows the whole line and does not advance
  };
  const std::vector<Case> cases = {
      {"release at once", 0, true},
      {"release while typing", 3, true},
      {"release one tick before the end", 23, true},  // 16 characters: 800 ms; tick 23 is 767 ms
      {"release once complete", 24, false},
  };
  const std::string first = "「ねえ、キミ。これからどうする？」";  // 17 characters
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxRig rig({{2, "「あいうえおかきくけこさしすせ」"}, {3, first}});
    rig.begin();
    ASSERT_EQ(rig.box()->dataLen, 16);
    for (int t = 0; t < c.ticksBefore; ++t) rig.stage->tick();
    const bool wasComplete = rig.box()->lineComplete();
    rig.release();
    if (c.completesOnly) {
      ASSERT_FALSE(wasComplete);
      EXPECT_EQ(rig.story().currentFrame(), 2);
      EXPECT_EQ(rig.shown(), "「あいうえおかきくけこさしすせ」");
      EXPECT_EQ(rig.indicator(), 2);
      EXPECT_FALSE(rig.box()->textTimer.running());
      // No timer event changes the shown line any more.
      for (int t = 0; t < 30; ++t) rig.stage->tick();
      EXPECT_EQ(rig.shown(), "「あいうえおかきくけこさしすせ」");
      EXPECT_EQ(rig.story().currentFrame(), 2);
      rig.release();
    } else {
      ASSERT_TRUE(wasComplete);
    }
    // The release that ended the line started the next one, which did not see it.
    EXPECT_EQ(rig.story().currentFrame(), 3);
    EXPECT_EQ(rig.box()->myData, first);
    EXPECT_EQ(rig.box()->cnt, 0);
    EXPECT_EQ(rig.shown(), "");
    EXPECT_EQ(rig.indicator(), 1);
    EXPECT_TRUE(rig.box()->textTimer.running());
    EXPECT_TRUE(rig.mouseUpRegistered());
  }
}

TEST(DialogueBox, EveryLineStartsEmptyWithTheIndicatorOnItsFirstFrame) {
  BoxRig rig({{2, "「いち」"}, {3, "「に」"}, {4, "「さん」"}});
  rig.begin();
  for (int frame = 2; frame <= 4; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(rig.story().currentFrame(), frame);
    EXPECT_EQ(rig.shown(), "");
    EXPECT_EQ(rig.indicator(), 1);
    EXPECT_EQ(rig.box()->myData, gLines[frame]);
    // Each line ends differently: completed by a release, or typed to the end.
    if (frame % 2 == 0) {
      rig.release();
    } else {
      for (int t = 0; t < 10; ++t) rig.stage->tick();
    }
    EXPECT_EQ(rig.indicator(), 2);
    rig.release();
  }
}

TEST(DialogueBox, IdleBoxIgnoresReleases) {
  // Frame 3 sets no line: the box rests there until something else moves the story on.
  BoxRig rig({{2, "「ここまで」"}, {4, "「その先」"}});
  rig.begin();
  rig.release();  // completes
  rig.release();  // ends the line; frame 3 has none
  EXPECT_EQ(rig.story().currentFrame(), 3);
  EXPECT_EQ(rig.box()->currentFrame(), 2);
  EXPECT_FALSE(rig.mouseUpRegistered());
  for (int i = 0; i < 3; ++i) {
    rig.release();
    rig.stage->tick();
  }
  EXPECT_EQ(rig.story().currentFrame(), 3);
  EXPECT_EQ(rig.box()->currentFrame(), 2);
  // The story clip moves on by itself: the box starts the line of that frame.
  {
    Stage::Scope scope(*rig.stage);
    rig.story().nextFrame();
  }
  EXPECT_EQ(rig.box()->currentFrame(), 1);
  EXPECT_EQ(rig.box()->myData, "「その先」");
}

TEST(DialogueBox, RunsTheLinesOfTheFirstScene) {
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  test::ok(runner, "set ft true");
  test::ok(runner, "tick 20");
  static_cast<MainTimeline&>(*runner.stage().rootClip()).gotoScreen("def");
  const StoryLines lines = loadStoryLines(build::kSourceAssetsDir, "def");
  auto* scene = dynamic_cast<StoryClip*>(runner.find("def"));
  ASSERT_NE(scene, nullptr);
  // During the opening transition there is no box, and releases do nothing.
  for (int t = 0; t < 28; ++t) {
    test::ok(runner, "tick");
    test::ok(runner, "down 320 480");
    test::ok(runner, "up 320 480");
  }
  EXPECT_EQ(scene->currentFrame(), 1);
  EXPECT_EQ(scene->textBox(), nullptr);
  test::ok(runner, "tick");
  ASSERT_EQ(scene->currentFrame(), 2);
  for (size_t i = 0; i < lines.section("before").size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(scene->currentFrame(), static_cast<int>(2 + i));
    DialogueBox* box = scene->textBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(scene->myData, lines.section("before")[i].text);
    EXPECT_EQ(box->myData, scene->myData);
    test::ok(runner, "wait 3100");  // every line holds at most 60 characters
    EXPECT_EQ(box->childAs<TextField>("myField")->text(), lines.section("before")[i].text);
    test::ok(runner, "up 100 100");
  }
  // The choice frame: the box rests hidden.
  EXPECT_EQ(scene->currentFrame(), 7);
  EXPECT_FALSE(scene->textBox()->visible);
  EXPECT_EQ(scene->textBox()->currentFrame(), 2);
}

}  // namespace
}  // namespace pomrin
