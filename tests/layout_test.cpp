// Layout files are checked when loaded: a broken one names the file and the bad entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/clip.h"
#include "engine/symbol.h"
#include "shell/clip_classes.h"
#include "test_support.h"

namespace pomrin {
namespace {

TEST(Layout, BrokenFilesAreRejectedWithFileAndEntry) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{", "bad.json: not valid JSON"},
      {R"({"symbols": {"A": {}}})", "bad.json: symbol 'A': needs 'frames'"},
      {R"({"symbols": {"A": {"frames": 2, "labels": {"x": 3}}}})",
       "symbol 'A': label 'x' must name a frame 1..2"},
      {R"({"symbols": {"A": {"frames": 2, "children": [{"name": "bg"}]}}})",
       "symbol 'A', child 1 ('bg'): needs exactly one of"},
      {R"({"symbols": {"A": {"frames": 2, "children": [{"name": "bg", "picture": "p", "frames": [1, 3]}]}}})",
       "child 1 ('bg'): 'frames' [1, 3] outside 1..2"},
      {R"({"symbols": {"A": {"frames": 2, "children": [{"picture": "p", "colour": 1}]}}})",
       "unknown field 'colour' in a child"},
      {R"({"symbols": {"A": {"frames": 1, "children": [{"rect": {"w": 5, "h": 5, "color": "red"}}]}}})",
       "'color' must be a colour"},
      {R"({"symbols": {"A": {"frames": 1, "children": [{"name": "x", "symbol": "Missing"}]}}})",
       "symbol 'A', child 1 ('x'): unknown symbol 'Missing'"},
      {R"({"symbols": {"A": {"frames": 1, "children": [{"name": "p", "picture": "nope/none"}]}}})",
       "unknown picture 'nope/none'"},
      {R"({"symbols": {"A": {"frames": 1, "children": [{"symbol": "B"}]}, "B": {"frames": 1, "children": [{"symbol": "A"}]}}})",
       "contains itself"},
      {R"({"symbols": {"A": {"frames": 4, "children": [{"picture": "p", "keys": [{"frame": 3}, {"frame": 2}]}]}}})",
       "key frames must rise"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    SymbolLibrary lib;
    lib.addPicture("p", PictureInfo{10, 10, 0, 0});
    try {
      lib.loadLayoutText(text, "bad.json");
      lib.validate();
      ADD_FAILURE() << "accepted";
    } catch (const LayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST(Layout, TwoFilesDefiningOneSymbolAreRejected) {
  SymbolLibrary lib;
  lib.loadLayoutText(R"({"symbols": {"A": {"frames": 1}}})", "one.json");
  try {
    lib.loadLayoutText(R"({"symbols": {"A": {"frames": 1}}})", "two.json");
    ADD_FAILURE() << "accepted";
  } catch (const LayoutError& e) {
    EXPECT_NE(std::string(e.what()).find("two.json: symbol 'A': already defined in one.json"),
              std::string::npos);
  }
}

TEST(Layout, TheGamesOwnLayoutLoadsAndEveryClipClassHasASymbol) {
  SymbolLibrary lib;
  lib.loadPictures(std::string(build::kBuiltArtDir) + "/pictures.json");
  lib.loadLayoutDir(std::string(build::kSourceAssetsDir) + "/layout");
  EXPECT_NO_THROW(lib.validate());
  lib.useClasses(gameClipClasses());
  EXPECT_NO_THROW(lib.validateClipClasses());
}

// The registry is filled from each folder's list, not by static initialisers, so it
// holds every class however the game library is linked (this test binary links it as
// a plain static library).
TEST(Layout, EveryFoldersClipClassesRegisterWithoutWholeArchiveLinking) {
  const ClipClasses& classes = gameClipClasses();
  EXPECT_EQ(classes.names().size(), 97u);  // 81 listed, and 16 event scenes of one class
  for (const char* linkage : {"MainTimeline", "ゲーム画面_10", "シンボル563_228", "シンボル526_5",
                              "シンボル92_165", "シンボル197_214", "シンボル22_160", "cubtnMc"})
    EXPECT_NE(classes.find(linkage), nullptr) << linkage;
  EXPECT_TRUE(SymbolLibrary().classes().empty());
}

}  // namespace
}  // namespace pomrin

namespace pomrin {
namespace {

TEST(Layout, ExtendAddsChildrenToASymbolOfAnotherFile) {
  SymbolLibrary lib;
  lib.loadLayoutText(
      R"({"symbols": {"Root": {"frames": 3, "children": [{"name": "a", "symbol": "S"}]}, "S": {"frames": 1}}})",
      "a.json");
  lib.loadLayoutText(
      R"({"extend": {"Root": {"children": [{"name": "b", "symbol": "S", "frames": [2, 3]}]}}})",
      "b.json");
  lib.applyExtensions();
  lib.validate();
  const SymbolDef* root = lib.find("Root");
  ASSERT_EQ(root->children.size(), 2u);
  EXPECT_EQ(root->children[1].name, "b");
  EXPECT_EQ(root->children[1].depth, 1);
  EXPECT_EQ(root->children[1].first, 2);

  SymbolLibrary bad;
  bad.loadLayoutText(R"({"extend": {"Nobody": {"children": []}}})", "c.json");
  try {
    bad.applyExtensions();
    ADD_FAILURE() << "accepted";
  } catch (const LayoutError& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "c.json: symbol 'Nobody': extends a symbol that no file defines"),
              std::string::npos);
  }
}

// The layout names each symbol's clip class; the binding is checked at start against the
// registry, naming the file and the symbol: a class the registry does not hold for that
// linkage name, or a registered class the layout does not name.
TEST(Layout, TheClassALayoutNamesMustBeRegisteredForItsSymbol) {
  struct Case {
    const char* layout;
    const char* message;  // "" when accepted
  };
  const Case cases[] = {
      {R"({"symbols": {"Probe": {"frames": 1, "class": "NoSuchClass"}}})",
       "probe.json: symbol 'Probe' names the clip class 'NoSuchClass', which is not registered"},
      {R"({"symbols": {"Probe": {"frames": 1, "class": "Hooked"}}})", ""},
      {R"({"symbols": {"Probe": {"frames": 1, "class": "Other"}}})",
       "symbol 'Probe' names the clip class 'Other', which is not registered for it (its class "
       "is Hooked)"},
      {R"({"symbols": {"Probe": {"frames": 1}}})",
       "probe.json: symbol 'Probe' has the clip class Hooked but its layout names none"},
      {R"({"symbols": {"Probe": {"frames": 1, "class": 3}}})", "'class' must name a clip class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    ClipClasses classes;
    classes.add<Clip>("Probe", "Hooked");
    SymbolLibrary lib;
    lib.useClasses(classes);
    try {
      lib.loadLayoutText(c.layout, "probe.json");
      lib.validateClipClasses();
      EXPECT_STREQ(c.message, "") << "accepted";
    } catch (const LayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_STRNE(c.message, "");
    }
  }
}

// The game itself refuses to start on a symbol whose layout names an unregistered class.
TEST(Layout, TheGameDoesNotStartOnASymbolWhoseClassIsNotRegistered) {
  test::TempDir assets;
  for (const char* sub : {"config", "layout", "story"})
    std::filesystem::copy(std::filesystem::path(build::kSourceAssetsDir) / sub, assets.path() / sub,
                          std::filesystem::copy_options::recursive);
  std::ofstream(assets.path() / "layout" / "zz_probe.json")
      << R"({"symbols": {"ProbeScreen": {"frames": 1, "class": "ProbeScreenClass"}}})";
  test::TempDir data;
  RunnerOptions o = test::runnerOptions(data.str());
  o.assetsDir = assets.str();
  try {
    ScenarioRunner runner(o);
    ADD_FAILURE() << "the game started";
  } catch (const LayoutError& e) {
    EXPECT_NE(std::string(e.what()).find("zz_probe.json: symbol 'ProbeScreen' names the clip "
                                         "class 'ProbeScreenClass', which is not registered"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace pomrin
