// The story graph, the endings and the transitions' sounds are data
// (assets/config/scenes.json), checked against the layout when the game starts.
#include "story/scene_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "growth/growth_screen.h"
#include "shell/clip_classes.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

// The library is built on the first call and then shared by reference, so the pictures and layout
// are read once however many cases ask for them. Tests get it const and damage only the table.
const SymbolLibrary& gameLayout() {
  static const SymbolLibrary lib = [] {
    SymbolLibrary l;
    l.loadPictures(std::string(build::kBuiltArtDir) + "/pictures.json");
    l.loadLayoutDir(std::string(build::kSourceAssetsDir) + "/layout");
    return l;
  }();
  return lib;
}

// Parsed afresh on each call, so a case can damage the returned copy without the next case seeing
// it.
json gameTable() {
  return json::parse(std::ifstream(std::string(build::kSourceAssetsDir) + "/config/scenes.json"));
}

// The table agrees with the level-up's routing (scene id to screen), the story graph's
// levels and the symbols the root clip places.
TEST(SceneTable, TheGamesTableMatchesTheRoutingAndTheLayout) {
  const SceneTable t = loadSceneTable(build::kSourceAssetsDir, gameLayout());
  ASSERT_EQ(t.events.size(), 16u);
  for (const EventSceneInfo& s : t.events) {
    SCOPED_TRACE(s.screen);
    EXPECT_EQ(GrowthScreen::screenOfScene(s.id), s.screen);
    // Compares addresses, not contents: the lookup by symbol has to return the very entry held in
    // t.events, so a pointer to an equal copy would fail.
    EXPECT_EQ(t.eventBySymbol(s.linkage), &s);
    EXPECT_EQ(gameLayout().find(s.linkage)->className, "EventScene");
    // The ids run three to a level, in the order cu, pa, co, so the level alone gives the next
    // ids: level 1 leads to 5, 6 and 7, and level 4 to 14, 15 and 16, the last of the sixteen.
    if (s.level < 5) {
      // every choice leads to the scene of its own kind one level up
      EXPECT_EQ(s.nextCu(), 3 * s.level + 2);
      EXPECT_EQ(s.nextPa(), 3 * s.level + 3);
      EXPECT_EQ(s.nextCo(), 3 * s.level + 4);
    } else {
      // A scene with no next scenes reads as 0 for each choice, and one sum covers all three.
      EXPECT_EQ(s.nextCu() + s.nextPa() + s.nextCo(), 0);
    }
  }
  ASSERT_EQ(t.endings.size(), 9u);
  for (const EndingForm& f : t.endings) {
    EXPECT_EQ(GrowthScreen::screenOfScene(f.id), f.screen);
    EXPECT_EQ(f.look(), f.id);
  }
  EXPECT_EQ(t.transitionSound("シンボル706_243"), "henSE");
  EXPECT_EQ(t.transitionSound("シンボル644_221"), "Aura");
}

TEST(SceneTable, ABrokenTableStopsTheStartNamingTheFileAndEntry) {
  struct Case {
    const char* name;
    std::function<void(json&)> damage;
    // Matched as a part of the exception's text, so a case may leave out the file name in front.
    const char* message;
  };
  // Each case breaks one thing in a table that otherwise loads. Indexes count from 0 and ids from
  // 1, so swapping the ids of events[4] and events[5] puts 6 where 5 is due, and the first of the
  // two is named. Erasing endings[8] takes the last one, which leaves the other ids in order and
  // only the count wrong.
  const std::vector<Case> cases = {
      {"a screen the root does not place", [](json& j) { j["events"][3]["screen"] = "co9"; },
       "scenes.json: events[3] ('co9'): the root clip places no scene named 'co9'"},
      {"an ending's screen given to a scene", [](json& j) { j["events"][2]["screen"] = "end2"; },
       "events[2] ('end2'): the root places 'end2' as シンボル685_247, which is not of class "
       "EventScene"},
      {"ids out of order", [](json& j) { std::swap(j["events"][4]["id"], j["events"][5]["id"]); },
       "events[4] ('cu2'): scene ids go 1 .. 16 in order"},
      {"a choice leading to the same level", [](json& j) { j["events"][1]["next"]["pa"] = 4; },
       "events ('cu1'), next: scene id 4 is not a scene of level 2"},
      {"a level-4 scene without its next scenes", [](json& j) { j["events"][12].erase("next"); },
       "events[12] ('co4'): needs 'next'"},
      {"a level-5 scene given next scenes",
       [](json& j) {
         // Ids 2, 3 and 4 all exist, so the entry is refused for having next scenes at all, not
         // for where they lead.
         j["events"][15]["next"] = json{{"cu", 2}, {"pa", 3}, {"co", 4}};
       },
       "events[15] ('co5'): a level-5 scene leads to an ending"},
      {"a missing ending", [](json& j) { j["endings"].erase(8); }, "endings: needs 9 endings"},
      {"an ending's id", [](json& j) { j["endings"][0]["id"] = 18; },
       "endings[0] ('end1'): scene ids go 17 .. 25 in order"},
      {"a transition without its sound",
       [](json& j) { j["transitionSounds"].erase("シンボル706_243"); },
       "transitionSounds: names no sound for the scene transition シンボル706_243"},
      {"a sound for a symbol that is no transition",
       [](json& j) { j["transitionSounds"]["シンボル560_220"] = "Aura"; },
       "transitionSounds.シンボル560_220: is no symbol of class SceneTransition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "config");
    json table = gameTable();
    c.damage(table);
    // The unnamed stream closes at the end of this statement, so the whole table is on disk before
    // the loader opens it.
    std::ofstream(dir.path() / "config" / "scenes.json") << table.dump();
    try {
      loadSceneTable(dir.str(), gameLayout());
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The game itself stops at start on such a table.
TEST(SceneTable, TheGameDoesNotStartOnABrokenTable) {
  test::TempDir dir;
  // Starting the game takes the whole assets folder, unlike the loader above, which is given only
  // config/scenes.json. The copy keeps the rest intact, so the table is the one thing wrong.
  const auto assets = test::copyOfAssets(dir);
  json table = gameTable();
  table["events"][0]["screen"] = "nowhere";
  std::ofstream(assets / "config" / "scenes.json") << table.dump();
  test::TempDir data;
  GameConfig o = test::runnerOptions(data.str());
  o.assetsDir = assets.string();
  try {
    // The constructor itself has to throw: no command is sent to the runner.
    ScenarioRunner runner(o);
    ADD_FAILURE() << "the game started";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("scenes.json: events[0] ('nowhere')"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace pomrin
