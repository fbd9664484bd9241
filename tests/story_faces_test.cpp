// Her face in the story: the face each line names (or the file's default), the portrait
// every story clip shows for its look and the line's face, and the start-up check that
// stops the game on a face it does not know, naming the file and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "collection/ending_scene.h"
#include "engine/node.h"
#include "engine/symbol.h"
#include "shell/game.h"
#include "shell/main_timeline.h"
#include "story/story_clip.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

MainTimeline& mainOf(ScenarioRunner& runner) {
  return static_cast<MainTimeline&>(*runner.stage().rootClip());
}

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder holding story/op.json with the given text, for loadStoryLines alone.
struct StoryFixture {
  explicit StoryFixture(const std::string& opText) {
    std::filesystem::create_directories(dir.path() / "story");
    std::ofstream(dir.path() / "story" / "op.json") << opText;
  }
  test::TempDir dir;
};

TEST(StoryFaces, ALineKeepsItsOwnFaceElseTheFilesDefaultElseSmile) {
  struct Case {
    const char* name;
    const char* text;  // op.json: its "lines" hold the lines checked
    std::vector<StoryLine> want;
  };
  const std::vector<Case> cases = {
      {"strings and objects, no default",
       "{ \"scene\": \"op\",\n"
       "  \"lines\": [\n"
       "    \"「ただの文字列。」\",\n"
       "    { \"face\": \"tears\", \"text\": \"「泣きそう。」\" },\n"
       "    { \"text\": \"「顔なし。」\" }\n"
       "  ] }\n",
       {{"「ただの文字列。」", "smile", 3},
        {"「泣きそう。」", "tears", 4},
        {"「顔なし。」", "smile", 5}}},
      {"the file's default face for lines that name none",
       "{ \"scene\": \"op\", \"face\": \"determined\",\n"
       "  \"lines\": [ \"「一行目。」\", { \"face\": \"laughing\", \"text\": \"「二行目。」\" },\n"
       "    {\n"
       "      \"text\": \"「[三行目], {かっこ} \\\"引用\\\"」\"\n"
       "    } ] }\n",
       {{"「一行目。」", "determined", 2},
        {"「二行目。」", "laughing", 2},
        {"「[三行目], {かっこ} \"引用\"」", "determined", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryFixture fixture(c.text);
    const StoryLines lines = loadStoryLines(fixture.dir.str(), "op");
    EXPECT_EQ(lines.section("lines"), c.want);
  }
}

TEST(StoryFaces, ABrokenFaceStopsTheStartNamingTheFileAndLine) {
  struct Case {
    const char* name;
    const char* screen;
    const char* lineHolding;  // the text of the line to damage ("" : the file's first line)
    const char* from;         // replaced on that line of the file
    const char* to;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a misspelt face on a scene's line", "cu3", "「拍手、聞こえた？", "\"laughing\"",
       "\"laughin\"", "\"cu\"[2] has the unknown face \"laughin\""},
      {"a face that is not a name", "end7", "「描いてるあいだ", "\"tears\"", "7",
       "\"first\"[6] has the unknown face 7"},
      {"a face of the epilogue's second run", "ending2", "「……さ、朝ごはんに", "\"smile\"",
       "\"sleepy\"", "\"cu_after\"[0] has the unknown face \"sleepy\""},
      {"a field that is not a line's", "op", "「あいたた", "\"face\"", "\"fase\"",
       "\"lines\"[8] has the unknown field \"fase\""},
      {"a misspelt text field", "pa4", "「いっけえ", "\"text\"", "\"txt\"",
       "\"pa\"[2] has the unknown field \"txt\""},
      {"a default face that is not a face", "co5", "", "{ \"scene\": \"co5\",",
       "{ \"scene\": \"co5\", \"face\": \"wink\",", "the default \"face\" \"wink\" is not a face"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto assets = test::copyOfAssets(dir);
    const auto file = assets / "story" / (std::string(c.screen) + ".json");
    // Damage the one line of the file that holds the chosen story line.
    std::istringstream in(readText(file));
    std::string text, row;
    int damagedLine = 0;
    for (int n = 1; std::getline(in, row); ++n) {
      const bool target = damagedLine == 0 &&
                          (*c.lineHolding ? row.find(c.lineHolding) != std::string::npos : n == 1);
      if (target) {
        const size_t at = row.find(c.from);
        ASSERT_NE(at, std::string::npos) << row;
        row.replace(at, std::string(c.from).size(), c.to);
        damagedLine = n;
      }
      text += row + "\n";
    }
    ASSERT_NE(damagedLine, 0);
    std::ofstream(file, std::ios::binary) << text;

    GameConfig o = test::runnerOptions(dir.str());
    o.assetsDir = assets.string();
    try {
      ScenarioRunner runner(o);
      ADD_FAILURE() << "started";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(file.string() + ":" + std::to_string(damagedLine) + " "),
                std::string::npos)
          << what;
      EXPECT_NE(what.find(std::string("scene '") + c.screen + "'"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

// Each of her 25 looks has a portrait for every face, all of one size and anchor, so a
// change of face never moves her.
TEST(StoryFaces, EveryLookHasEveryFaceInOneFrame) {
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  const SymbolLibrary& library = runner.game().library();
  for (int look = 1; look <= 25; ++look) {
    const PictureInfo* first = library.picture(portraitOf(look, kDefaultFace));
    ASSERT_NE(first, nullptr) << portraitOf(look, kDefaultFace);
    for (const std::string& face : storyFaces()) {
      SCOPED_TRACE(portraitOf(look, face));
      const PictureInfo* info = library.picture(portraitOf(look, face));
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->w, first->w);
      EXPECT_EQ(info->h, first->h);
      EXPECT_EQ(info->ax, first->ax);
      EXPECT_EQ(info->ay, first->ay);
    }
  }
}

// Every line frame of the opening, the nine endings and the epilogue shows her portrait
// in the clip's look with that line's face (the event scenes are walked line by line in
// event_scene_test).
TEST(StoryFaces, EveryStoryClipShowsItsLookWithEachLinesFace) {
  struct Run {
    const char* section;
    int firstFrame;
  };
  struct Row {
    std::string screen;
    int look;
    std::vector<Run> runs;
  };
  std::vector<Row> rows = {
      {"op", 1, {{"lines", 2}}},
      {"ending2", 1, {{"before", 2}, {"cu", 15}, {"cu_after", 22}, {"pa", 25}}},
  };
  {
    test::TempDir dir;
    ScenarioRunner runner(test::runnerOptions(dir.str()));
    for (const EndingForm& f : runner.game().scenes().endings) {
      const int pause = endingFramesOf(*runner.game().library().find(f.linkage)).pause;
      rows.push_back({f.screen, 16 + (f.screen[3] - '0'), {{"first", 2}, {"second", pause + 1}}});
    }
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.screen);
    test::TempDir dir;
    ScenarioRunner runner(test::runnerOptions(dir.str()));
    runner.exec("set ft true");
    runner.exec("tick 20");
    mainOf(runner).gotoScreen(row.screen);
    auto* clip = dynamic_cast<StoryClip*>(runner.stage().rootClip()->child(row.screen));
    ASSERT_NE(clip, nullptr);
    const StoryLines lines = loadStoryLines(build::kSourceAssetsDir, row.screen);
    for (const Run& run : row.runs) {
      const auto& section = lines.section(run.section);
      for (size_t i = 0; i < section.size(); ++i) {
        SCOPED_TRACE(std::string(run.section) + "[" + std::to_string(i) + "]");
        clip->gotoAndStop(run.firstFrame + static_cast<int>(i));
        EXPECT_EQ(clip->myData, section[i].text);
        auto* chara = dynamic_cast<Picture*>(runner.find(row.screen + "/chara"));
        ASSERT_NE(chara, nullptr);
        EXPECT_EQ(chara->picture(), portraitOf(row.look, section[i].face));
      }
    }
  }
}

}  // namespace
}  // namespace pomrin
