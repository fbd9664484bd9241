// Layout files are checked when loaded: a broken one names the file and the bad entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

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

// The picture list: what each picture reads as (w, h, ax, ay, opaque), or the error that
// stops the start. Other keys and what lies under them are passed over; a repeated key
// counts by its last value; of several bad pictures the first by name is told.
TEST(Layout, PictureListReadsEachPictureOrNamesTheBadOne) {
  struct Case {
    const char* text;
    std::string expect;  // "name w h ax ay opaque; ..." or a part of the error
  };
  const std::vector<Case> cases = {
      {R"({"comment": {"pictures": 1}, "pictures": {"b/x": {"w": 560.0, "h": 760, "ax": -2.5,
          "ay": 1e1, "opaque": true}, "a": {"w": 3, "meta": {"w": "no", "h": [1]}, "opaque": false},
          "c": 7, "d": [1, 2], "e": {}}})",
       "a 3 0 0 0 0; b/x 560 760 -2.5 10 1; c 0 0 0 0 0; d 0 0 0 0 0; e 0 0 0 0 0; "},
      {R"({"pictures": {"a": {"w": "5", "h": 1}, "a": {"w": 5}}})", "a 5 0 0 0 0; "},
      {R"({"pictures": {"a": {"w": 1}}, "pictures": {"b": {"h": 2}}})", "b 0 2 0 0 0; "},
      {R"({"pictures": {"a": {"w": 1, "w": 2}}})", "a 2 0 0 0 0; "},
      {R"({"pictures": {"b": {"w": 1}, "a": {"w": 2}, "b": {"w": 3}, "a": 4}})",
       "a 0 0 0 0 0; b 3 0 0 0 0; "},
      {"{", "pics.json: not valid JSON"},
      {R"({"pictures": {"a": {"w": "x"}})", "pics.json: not valid JSON"},
      {R"({"pictures": {}} 1)", "pics.json: not valid JSON"},
      {"[]", "pics.json: needs 'pictures'"},
      {R"({"pictures": []})", "pics.json: needs 'pictures'"},
      {R"({"pictures": {"a": {}}, "pictures": 3})", "pics.json: needs 'pictures'"},
      {R"({"other": {"pictures": {"a": {}}}})", "pics.json: needs 'pictures'"},
      {R"({"pictures": {"a": {"w": "5"}}})", "pics.json: picture 'a': 'w' must be a number"},
      {R"({"pictures": {"a": {"ay": null}}})", "picture 'a': 'ay' must be a number"},
      {R"({"pictures": {"a": {"ax": {"v": 1}}}})", "picture 'a': 'ax' must be a number"},
      {R"({"pictures": {"a": {"opaque": 1}}})", "picture 'a': 'opaque' must be true or false"},
      {R"({"pictures": {"a": {"opaque": 1, "h": false}}})", "picture 'a': 'h' must be a number"},
      {R"({"pictures": {"b": {"w": null}, "a": {"h": true}}})",
       "picture 'a': 'h' must be a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::TempDir dir;
    const std::string path = (dir.path() / "pics.json").string();
    std::ofstream(path) << c.text;
    SymbolLibrary lib;
    std::string got;
    try {
      lib.loadPictures(path);
      for (const char* name : {"a", "b", "b/x", "c", "d", "e"}) {
        const PictureInfo* p = lib.picture(name);
        if (!p) continue;
        std::ostringstream line;
        line << name << ' ' << p->w << ' ' << p->h << ' ' << p->ax << ' ' << p->ay << ' '
             << p->opaque << "; ";
        got += line.str();
      }
    } catch (const LayoutError& e) {
      got = e.what();
    }
    EXPECT_NE(got.find(c.expect), std::string::npos) << got;
    if (c.expect.find(';') != std::string::npos) {
      EXPECT_EQ(got, c.expect);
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
  EXPECT_EQ(classes.names().size(), 105u);  // 89 listed, and 16 event scenes of one class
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
  GameConfig o = test::runnerOptions(data.str());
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

namespace pomrin {
namespace {

// A clip class that reaches children by name: its box, the box's label, and a badge
// it works without.
class NeedsChildren : public Clip {
 public:
  using Clip::Clip;
  static constexpr ChildNeed kChildren[] = {
      {"box", ChildNeed::Clip},
      {"box.label", ChildNeed::Text},
      {"badge", ChildNeed::Picture, ChildNeed::Optional},
  };
};

// Every symbol bound to a class must place the children the class needs, of the kind it
// needs, down a path of instance names; an optional child may be absent but not of
// another kind. The message names the file, the symbol, the class and the child.
TEST(Layout, ASymbolMustPlaceEveryChildItsClassNeeds) {
  const std::string box = R"("Box": {"frames": 2, "children": [
      {"name": "label", "text": {"value": "x"}, "frames": [2, 2]}]})";
  struct Case {
    std::string children;  // of the symbol bound to the class
    std::string box;       // the definition of "Box"
    const char* message;   // "" when accepted
  };
  const Case cases[] = {
      {R"([{"name": "box", "symbol": "Box"}])", box, ""},
      {R"([{"name": "box", "symbol": "Box"}, {"name": "badge", "picture": "p"}])", box, ""},
      {R"([{"name": "other", "symbol": "Box"}])", box,
       "probe.json: symbol 'Probe' (class NeedsChildren), child 'box': the clip class needs it "
       "but the layout places none"},
      {R"([{"name": "box", "picture": "p"}])", box, "child 'box': must be a clip"},
      // the label only on one frame of a box placed twice is still placed
      {R"([{"name": "box", "symbol": "Plain", "frames": [1, 1]},
           {"name": "box", "symbol": "Box", "frames": [2, 2]}])",
       box, ""},
      {R"([{"name": "box", "symbol": "Box"}])", R"("Box": {"frames": 1})",
       "symbol 'Probe' (class NeedsChildren), child 'box.label': the clip class needs it"},
      {R"([{"name": "box", "symbol": "Box"}])",
       R"("Box": {"frames": 1, "children": [{"name": "label", "symbol": "Plain"}]})",
       "child 'box.label': must be a text"},
      {R"([{"name": "box", "symbol": "Box"}, {"name": "badge", "symbol": "Plain"}])", box,
       "child 'badge': must be a picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.children + " / " + c.box);
    ClipClasses classes;
    POMRIN_ADD_CLIP_CLASS(classes, NeedsChildren, "Probe");
    SymbolLibrary lib;
    lib.addPicture("p", PictureInfo{10, 10, 0, 0});
    lib.useClasses(classes);
    try {
      lib.loadLayoutText(R"({"symbols": {"Probe": {"frames": 2, "class": "NeedsChildren",
          "children": )" + c.children +
                             "}, " + c.box + R"(, "Plain": {"frames": 1}}})",
                         "probe.json");
      lib.validate();
      lib.validateClipClasses();
      EXPECT_STREQ(c.message, "") << "accepted";
    } catch (const LayoutError& e) {
      EXPECT_STRNE(c.message, "") << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The game's own classes declare what they reach: a growth screen whose layout lost its
// album button (or the root lost its banner clip) stops the start and names the file,
// the symbol and the child, instead of showing a button that does nothing.
TEST(Layout, TheGameDoesNotStartOnALayoutWithoutAChildItsClassNeeds) {
  struct Case {
    const char* file;
    const char* owner;  // the symbol, or the root clip extended by the file
    const char* child;
    const char* message;
  };
  const Case cases[] = {
      {"growth.json", "ゲーム画面_10", "albumBtn",
       "growth.json: symbol 'ゲーム画面_10' (class GrowthScreen), child 'albumBtn': the clip "
       "class needs it but the layout places none"},
      {"growth.json", "HudBar", "levTextField",
       "symbol 'ゲーム画面_10' (class GrowthScreen), child 'bar1.levTextField'"},
      {"outside.json", "MainTimeline", "adMc",
       "symbol 'MainTimeline' (class MainTimeline), child 'adMc': the clip class needs it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    test::TempDir dir;
    const auto assets = test::copyOfAssets(dir);
    const auto path = assets / "layout" / c.file;
    nlohmann::json layout = nlohmann::json::parse(std::ifstream(path));
    nlohmann::json& children = layout.contains("symbols") && layout["symbols"].contains(c.owner)
                                   ? layout["symbols"][c.owner]["children"]
                                   : layout["extend"][c.owner]["children"];
    const size_t before = children.size();
    children.erase(
        std::remove_if(children.begin(), children.end(),
                       [&](const nlohmann::json& p) { return p.value("name", "") == c.child; }),
        children.end());
    ASSERT_EQ(children.size(), before - 1);
    std::ofstream(path) << layout.dump();
    test::TempDir data;
    GameConfig o = test::runnerOptions(data.str());
    o.assetsDir = assets.string();
    try {
      ScenarioRunner runner(o);
      ADD_FAILURE() << "the game started";
    } catch (const LayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace pomrin
