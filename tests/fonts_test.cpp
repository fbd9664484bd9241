// The game's fonts: found by name through assets/config/fonts.json; a font that is not
// there, or a text that uses a font the file does not name, stops the game at start
// with an error naming it (instead of texts that silently disappear).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/sdl/stage_renderer.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

// A copy of the game's data files (layouts, story, settings) with one change.
class ChangedAssets {
 public:
  explicit ChangedAssets(const std::function<void(const std::filesystem::path&)>& change) {
    for (const char* sub : {"config", "layout", "story"})
      std::filesystem::copy(std::filesystem::path(build::kSourceAssetsDir) / sub, dir_.path() / sub,
                            std::filesystem::copy_options::recursive);
    change(dir_.path());
  }
  std::string str() const { return dir_.str(); }

 private:
  test::TempDir dir_;
};

json fontsOf(const std::filesystem::path& assets) {
  std::ifstream in(assets / "config" / "fonts.json");
  return json::parse(in);
}

TEST(Fonts, TheGamesFontsAreFoundByName) {
  const FontFiles f = loadFontFiles(build::kSourceAssetsDir);
  ASSERT_EQ(f.files.size(), 2u);
  for (const char* name : {"regular", "bold"})
    EXPECT_TRUE(std::filesystem::is_regular_file(f.files.at(name))) << name;
}

TEST(Fonts, AFontInTheAssetFolderComesFirst) {
  ChangedAssets assets([](const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "fonts");
    std::filesystem::copy_file(loadFontFiles(build::kSourceAssetsDir).files.at("bold"),
                               dir / "fonts" / "Mplus1-Bold.otf");
  });
  EXPECT_EQ(loadFontFiles(assets.str()).files.at("bold"),
            (std::filesystem::path(assets.str()) / "fonts" / "Mplus1-Bold.otf").string());
}

TEST(Fonts, AMissingFontOrAnUnnamedOneStopsTheGameAtStart) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> change;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"file missing",
       [](const std::filesystem::path& d) {
         json j = fontsOf(d);
         j["fonts"]["bold"] = "NoSuchFont-Bold.otf";
         std::ofstream(d / "config" / "fonts.json") << j.dump();
       },
       "fonts.json: font 'bold' (NoSuchFont-Bold.otf) is in none of"},
      {"no fonts.json",
       [](const std::filesystem::path& d) { std::filesystem::remove(d / "config" / "fonts.json"); },
       "fonts.json: cannot be read"},
      {"text with an unnamed font",
       [](const std::filesystem::path& d) {
         std::ofstream(d / "layout" / "zz_probe.json") << R"({"symbols": {"FontProbe": {"frames": 1,
           "children": [{"text": {"value": "x", "font": "italic", "width": 10, "height": 10}}]}}})";
       },
       "zz_probe.json: symbol 'FontProbe': text uses the font 'italic'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangedAssets assets(c.change);
    test::TempDir data;
    GameConfig o = test::runnerOptions(data.str());
    o.assetsDir = assets.str();
    try {
      ScenarioRunner runner(o);
      ADD_FAILURE() << "the game started";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace pomrin
