// The sixteen event scenes: their frames, the story graph written by each button, the
// branch lines and the return to the growth screen, the def help panel, the opening
// transition and the branch effect, and the start-up check of the story files.
#include "story/event_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "shell/main_timeline.h"
#include "story/dialogue_box.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

// The scenes' frames as the story is laid out: frames, choice frame, first frame of each
// branch (its label), and the frame that ends each branch.
struct SceneRow {
  const char* screen;
  const char* linkage;
  int id, level, frames, choice;
  int cuFirst, cuEnd, paFirst, paEnd, coFirst, coEnd;
  int modCu, modPa, modCo;  // 0: not written
};

const std::vector<SceneRow>& sceneTable() {
  static const std::vector<SceneRow> rows = {
      {"def", "シンボル560_220", 1, 0, 18, 7, 8, 11, 12, 15, 16, 18, 2, 3, 4},
      {"cu1", "シンボル563_228", 2, 1, 26, 10, 11, 16, 17, 22, 23, 26, 5, 6, 7},
      {"pa1", "シンボル571_233", 3, 1, 25, 12, 13, 17, 18, 21, 22, 25, 5, 6, 7},
      {"co1", "シンボル594_238", 4, 1, 29, 11, 12, 18, 19, 24, 25, 29, 5, 6, 7},
      {"cu2", "シンボル565_229", 5, 2, 25, 10, 11, 15, 16, 20, 21, 25, 8, 9, 10},
      {"pa2", "シンボル583_234", 6, 2, 22, 9, 10, 13, 14, 17, 18, 22, 8, 9, 10},
      {"co2", "シンボル595_239", 7, 2, 28, 10, 11, 17, 18, 22, 23, 28, 8, 9, 10},
      {"cu3", "シンボル567_230", 8, 3, 24, 10, 11, 14, 15, 19, 20, 24, 11, 12, 13},
      {"pa3", "シンボル587_235", 9, 3, 26, 11, 12, 16, 17, 21, 22, 26, 11, 12, 13},
      {"co3", "シンボル598_240", 10, 3, 28, 11, 12, 17, 18, 22, 23, 28, 11, 12, 13},
      {"cu4", "シンボル575_231", 11, 4, 24, 8, 9, 14, 15, 19, 20, 24, 14, 15, 16},
      {"pa4", "シンボル590_236", 12, 4, 27, 11, 12, 16, 17, 21, 22, 27, 14, 15, 16},
      {"co4", "シンボル599_241", 13, 4, 30, 12, 13, 18, 19, 24, 25, 30, 14, 15, 16},
      {"cu5", "シンボル578_232", 14, 5, 23, 8, 9, 13, 14, 17, 18, 23, 0, 0, 0},
      {"pa5", "シンボル591_237", 15, 5, 29, 11, 12, 17, 18, 24, 25, 29, 0, 0, 0},
      {"co5", "シンボル640_242", 16, 5, 25, 11, 12, 16, 17, 21, 22, 25, 0, 0, 0},
  };
  return rows;
}

MainTimeline& mainOf(ScenarioRunner& runner) {
  return static_cast<MainTimeline&>(*runner.stage().rootClip());
}

json saveOf(ScenarioRunner& runner) { return test::query(runner, "state")["save"]; }

// The portrait the scene shows now.
std::string portraitShown(ScenarioRunner& runner, const std::string& screen) {
  auto* chara = dynamic_cast<Picture*>(runner.find(screen + "/chara"));
  return chara ? chara->picture() : "<no portrait>";
}

// A release on the stage, on nothing but the backdrop.
void releaseAway(ScenarioRunner& runner) {
  test::ok(runner, "down 20 320");
  test::ok(runner, "up 20 320");
}

// Ends the line now shown: one release completes it, the next moves the scene on.
void finishLine(ScenarioRunner& runner) {
  releaseAway(runner);
  releaseAway(runner);
}

// A runner past start-up on the growth screen, with the record of a play-through about
// to enter `row`'s scene.
struct SceneRun {
  SceneRun(const SceneRow& row, int gen) : runner(test::runnerOptions(dir.str())) {
    for (const std::string cmd :
         {"set ft true", "set cu 1", "set pa 2", "set co 0", "set exppp 13"})
      test::ok(runner, cmd);
    test::ok(runner, "set mod " + std::to_string(row.id));
    test::ok(runner, "set gen " + std::to_string(gen));
    test::ok(runner, "set lev " + std::to_string(row.level));
    test::ok(runner, "tick 20");
    mainOf(runner).gotoScreen(row.screen);
    scene = dynamic_cast<EventScene*>(runner.find(row.screen));
  }
  test::TempDir dir;
  ScenarioRunner runner;
  EventScene* scene = nullptr;
};

TEST(EventScene, LayoutOfEverySceneAndItsPlaceOnTheRoot) {
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  const SymbolDef& root = runner.stage().rootClip()->def();
  for (const SceneRow& row : sceneTable()) {
    SCOPED_TRACE(row.screen);
    const SymbolDef* def = runner.game().library().find(row.linkage);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->frames, row.frames);
    EXPECT_EQ(def->frameOf("cu"), row.cuFirst);
    EXPECT_EQ(def->frameOf("pa"), row.paFirst);
    EXPECT_EQ(def->frameOf("co"), row.coFirst);
    EXPECT_EQ(row.cuEnd + 1, row.paFirst);
    EXPECT_EQ(row.paEnd + 1, row.coFirst);
    EXPECT_EQ(row.coEnd, row.frames);
    // The scene spans its screen frame up to the next screen's.
    const int at = root.frameOf(row.screen);
    int placed = 0;
    for (const Placement& p : root.children) {
      if (p.ref != row.linkage) continue;
      ++placed;
      EXPECT_EQ(p.first, at);
      EXPECT_EQ(p.last, at + 4);
    }
    EXPECT_EQ(placed, 1);
    const EventSceneInfo* info = runner.game().scenes().eventByScreen(row.screen);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->linkage, row.linkage);
  }
}

TEST(EventScene, StoryGraphEverySceneAndButton) {
  const char* buttons[] = {"cu", "pa", "co"};
  for (const SceneRow& row : sceneTable()) {
    const StoryLines lines = loadStoryLines(build::kSourceAssetsDir, row.screen);
    for (const char* button : buttons) {
      const std::string b = button;
      SCOPED_TRACE(std::string(row.screen) + " " + b + "btn");
      // She comes from the growth screen in the look of the scene before (any earlier
      // look will do); the scene shows its own look from its transition on.
      const int gen = std::max(1, row.id - 3);
      SceneRun run(row, gen);
      ScenarioRunner& runner = run.runner;
      ASSERT_NE(run.scene, nullptr);
      const json before = saveOf(runner);
      EXPECT_EQ(runner.find(std::string(row.screen) + "/chara")->kind(), NodeKind::Picture);
      EXPECT_EQ(portraitShown(runner, row.screen),
                portraitOf(row.id, lines.section("before").front().face));

      // The transition, then one line per frame up to the choice.
      test::ok(runner, "tick 29");
      int lineFrames = 0;
      while (run.scene->currentFrame() != row.choice && lineFrames < 40) {
        ASSERT_EQ(run.scene->currentFrame(), 2 + lineFrames);
        const StoryLine& line = lines.section("before").at(static_cast<size_t>(lineFrames));
        ASSERT_EQ(run.scene->myData, line.text);
        ASSERT_EQ(portraitShown(runner, row.screen), portraitOf(row.id, line.face));
        finishLine(runner);
        ++lineFrames;
      }
      EXPECT_EQ(lineFrames, row.choice - 2);
      // The choice frame: box hidden, buttons with their captions, nothing stored yet.
      EXPECT_FALSE(run.scene->textBox()->visible);
      for (const char* other : buttons) {
        Node* btn = runner.find(std::string(row.screen) + "/" + other + "btn");
        ASSERT_NE(btn, nullptr);
        EXPECT_EQ(btn->childAs<TextField>("caption")->text(), lines.choice(other));
      }
      EXPECT_EQ(saveOf(runner), before);
      // A release away from the buttons does nothing.
      test::ok(runner, "tick 5");
      releaseAway(runner);
      test::ok(runner, "tick 5");
      EXPECT_EQ(run.scene->currentFrame(), row.choice);
      EXPECT_EQ(saveOf(runner), before);

      ASSERT_EQ(runner.exec("tap " + std::string(row.screen) + "/" + b + "btn"), "ok");
      json expected = before;
      expected[b] = before.value(b, 0) + 1;
      expected["expp"] = 13;
      const int mod = b == "cu" ? row.modCu : b == "pa" ? row.modPa : row.modCo;
      if (mod != 0) expected["mod"] = mod;
      expected["gen"] = row.id;
      expected["lev"] = row.level + 1;
      if (row.id != 1) expected[mName(row.id)] = true;
      EXPECT_EQ(saveOf(runner), expected);
      // The stored record is the flushed one.
      EXPECT_EQ(SaveRecord(SaveStore::open(run.dir.str())).getInt(key::lev), row.level + 1);

      // The branch: its lines, still in the scene's look, then back to the growth screen.
      const int first = b == "cu" ? row.cuFirst : b == "pa" ? row.paFirst : row.coFirst;
      const int end = b == "cu" ? row.cuEnd : b == "pa" ? row.paEnd : row.coEnd;
      EXPECT_EQ(run.scene->currentFrame(), first);
      EXPECT_TRUE(run.scene->textBox()->visible);
      int branchLines = 0;
      while (mainOf(runner).currentLabel() == row.screen && branchLines < 40) {
        ASSERT_EQ(run.scene->currentFrame(), first + branchLines);
        const StoryLine& line = lines.section(b).at(static_cast<size_t>(branchLines));
        ASSERT_EQ(run.scene->myData, line.text);
        ASSERT_EQ(portraitShown(runner, row.screen), portraitOf(row.id, line.face));
        finishLine(runner);
        ++branchLines;
      }
      EXPECT_EQ(branchLines, end - first);
      EXPECT_EQ(mainOf(runner).currentLabel(), "game");
      // The reaction lines stored nothing more.
      const json after = saveOf(runner);
      for (const auto& [key, value] : expected.items()) {
        if (key == "gen" || key == "lev" || key == "mod" || key[0] == 'm' || key == "cu" ||
            key == "pa" || key == "co") {
          EXPECT_EQ(after[key], value) << key;
        }
      }
    }
  }
}

TEST(EventScene, CountersAddToWhatThePlayThroughHoldsAndUnsetKeysReadAsZero) {
  struct Case {
    const char* screen;
    std::vector<std::string> set;
    const char* button;
    const char* key;
    int counter, expp;
  };
  const std::vector<Case> cases = {
      {"def", {}, "cubtn", "cu", 1, 0},
      {"co3", {"set co 2", "set exppp 27"}, "cobtn", "co", 3, 27},
      {"pa5", {"set pa 4", "set exppp 5", "set m15 true"}, "pabtn", "pa", 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    test::TempDir dir;
    ScenarioRunner runner(test::runnerOptions(dir.str()));
    test::ok(runner, "set ft true");
    for (const std::string& cmd : c.set) test::ok(runner, cmd);
    test::ok(runner, "tick 20");
    mainOf(runner).gotoScreen(c.screen);
    auto* scene = dynamic_cast<EventScene*>(runner.find(c.screen));
    ASSERT_NE(scene, nullptr);
    test::ok(runner, "tick 29");
    while (scene->currentFrame() != scene->choiceFrame()) finishLine(runner);
    test::ok(runner, std::string("tap ") + c.screen + "/" + c.button);
    const json save = saveOf(runner);
    EXPECT_EQ(save[c.key], c.counter);
    EXPECT_EQ(save["expp"], c.expp);
    if (std::string(c.screen) == "pa5") {
      EXPECT_FALSE(save.contains("mod"));
      EXPECT_EQ(save["m15"], true);
    }
  }
}

TEST(EventScene, DefShowsItsHelpPanelOnEveryChoiceAndItsButtonClosesIt) {
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  test::ok(runner, "set ft true");
  test::ok(runner, "tick 20");
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    mainOf(runner).gotoScreen("def");
    auto* scene = dynamic_cast<EventScene*>(runner.find("def"));
    ASSERT_NE(scene, nullptr);
    test::ok(runner, "tick 29");
    auto* tyu2 = runner.find("def/tyu2");
    EXPECT_EQ(tyu2, nullptr);  // only on the choice frame
    while (scene->currentFrame() != scene->choiceFrame()) finishLine(runner);
    auto* panel = dynamic_cast<Clip*>(runner.find("def/tyu2"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->symbolName(), "シンボル696_223");
    EXPECT_EQ(panel->currentFrame(), 2);
    test::query(runner, "events");
    // A release on the panel itself does not close it; its close button does.
    test::ok(runner, "down 320 330");
    test::ok(runner, "up 320 330");
    EXPECT_EQ(panel->currentFrame(), 2);
    EXPECT_EQ(runner.exec("tap def/tyu2/cmwind_btn"), "ok");
    EXPECT_EQ(panel->currentFrame(), 1);
    EXPECT_EQ(runner.exec("events"), R"([{"sound":"ClickSE","type":"effect"}])");
    EXPECT_EQ(runner.find("def/tyu2/cmwind_btn"), nullptr);
    EXPECT_EQ(scene->currentFrame(), scene->choiceFrame());
    // Back to the growth screen without choosing, for the next visit.
    mainOf(runner).gotoScreen("game");
  }
}

TEST(EventScene, OpeningTransitionSoundAndBranchEffect) {
  struct Case {
    const char* screen;
    const char* sound;
  };
  for (const Case& c : {Case{"def", "Aura"}, Case{"co4", "Aura"}, Case{"co5", "henSE"}}) {
    SCOPED_TRACE(c.screen);
    test::TempDir dir;
    ScenarioRunner runner(test::runnerOptions(dir.str()));
    test::ok(runner, "set ft true");
    test::ok(runner, "tick 20");
    mainOf(runner).gotoScreen(c.screen);
    auto* scene = dynamic_cast<EventScene*>(runner.find(c.screen));
    ASSERT_NE(scene, nullptr);
    // The main music was stopped on the way here (the level-up does so).
    auto* bgmc = dynamic_cast<Clip*>(mainOf(runner).child("bgmc"));
    ASSERT_NE(bgmc, nullptr);
    bgmc->gotoAndStop(2);
    test::query(runner, "events");
    test::ok(runner, "tick 8");  // the transition shows its 9th frame
    EXPECT_EQ(runner.exec("events"), "[]");
    test::ok(runner, "tick");  // its 10th
    EXPECT_EQ(runner.exec("events"),
              std::string(R"([{"sound":")") + c.sound + R"(","type":"effect"}])");
    test::ok(runner, "tick 19");  // its 29th
    EXPECT_EQ(scene->currentFrame(), 1);
    EXPECT_EQ(bgmc->currentFrame(), 2);
    test::ok(runner, "tick");  // its 30th: the music starts over and the first line comes
    EXPECT_EQ(bgmc->currentFrame(), 1);
    EXPECT_EQ(scene->currentFrame(), 2);
    EXPECT_EQ(runner.find(std::string(c.screen) + "/trans"), nullptr);
    while (scene->currentFrame() != scene->choiceFrame()) finishLine(runner);
    test::query(runner, "events");
    test::ok(runner, std::string("tap ") + c.screen + "/pabtn");
    // The button's press clicks, as every pressable button does.
    EXPECT_EQ(runner.exec("events"), R"([{"sound":"ClickSE","type":"effect"}])");
    auto* effect = dynamic_cast<Clip*>(runner.find(std::string(c.screen) + "/upMc"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->symbolName(), "シンボル974_225");
    test::ok(runner, "tick 8");
    EXPECT_EQ(runner.exec("events"), "[]");
    test::ok(runner, "tick");
    EXPECT_EQ(runner.exec("events"), R"([{"sound":"upSE","type":"effect"}])");
    test::ok(runner, "tick 60");
    EXPECT_EQ(effect->currentFrame(), 41);
    EXPECT_FALSE(effect->playing());
  }
}

TEST(EventScene, StoryFileThatDoesNotFitItsSceneStopsTheStart) {
  struct Case {
    const char* name;
    const char* screen;
    std::function<void(json&)> damage;  // nullptr: the file is removed
    const char* raw;                    // written as is when set
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a line too few before the choice", "def",
       [](json& d) { d["before"].erase(d["before"].begin()); }, nullptr,
       "\"before\" has 4 lines but the scene's frames hold 5"},
      {"a line too many in a branch", "pa3", [](json& d) { d["co"].push_back("「もう一行」"); },
       nullptr, "\"co\" has 5 lines but the scene's frames hold 4"},
      {"a branch missing", "cu4", [](json& d) { d.erase("pa"); }, nullptr, "no \"pa\" lines"},
      {"a caption missing", "co2", [](json& d) { d["choices"].erase("co"); }, nullptr,
       "no caption for choice \"co\""},
      {"another scene's file", "cu1", [](json& d) { d["scene"] = "cu2"; }, nullptr,
       "\"scene\" does not name"},
      {"malformed", "co5", nullptr, "{ \"scene\": \"co5\", ", "not a JSON object"},
      {"missing", "pa5", nullptr, nullptr, "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto assets = test::copyOfAssets(dir);
    const auto file = assets / "story" / (std::string(c.screen) + ".json");
    if (c.damage) {
      json doc = json::parse(std::ifstream(file));
      c.damage(doc);
      std::ofstream(file) << doc.dump();
    } else if (c.raw) {
      std::ofstream(file) << c.raw;
    } else {
      std::filesystem::remove(file);
    }
    GameConfig o = test::runnerOptions(dir.str());
    o.assetsDir = assets.string();
    try {
      ScenarioRunner runner(o);
      ADD_FAILURE() << "started";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(std::string("scene '") + c.screen + "'"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace pomrin

namespace pomrin {
namespace {

// Regression: reacting to the press let the press's own release complete the first
// reaction line at once; the choice now reacts to the completed click.
TEST(EventScene, FirstReactionLineTypesAfterTheChoice) {
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  test::ok(runner, "set ft true");
  test::ok(runner, "tick 20");
  mainOf(runner).gotoScreen("def");
  auto* scene = dynamic_cast<EventScene*>(runner.find("def"));
  ASSERT_NE(scene, nullptr);
  test::ok(runner, "tick 30");
  while (scene->currentFrame() != scene->choiceFrame()) finishLine(runner);
  test::ok(runner, "tap def/tyu2/cmwind_btn");
  ASSERT_EQ(runner.exec("tap def/pabtn"), "ok");
  EXPECT_EQ(scene->currentLabel(), "pa");
  auto* box = scene->childAs<DialogueBox>("textBox");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->lineComplete());
  EXPECT_EQ(box->cnt, 0);
}

}  // namespace
}  // namespace pomrin
