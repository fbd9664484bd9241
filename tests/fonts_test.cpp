// The game's fonts: found by name through assets/config/fonts.json; a font that is not
// there, or a text that uses a font the file does not name, stops the game at start
// with an error naming it (instead of texts that silently disappear). Fonts handed to the
// renderer later (the browser's whole fonts after the first pack's cut) draw every text
// from then on, those already drawn included.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/stage.h"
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
    const std::string what = test::startError(assets.str());
    EXPECT_NE(what.find(c.message), std::string::npos) << what;
  }
}

TEST(Fonts, FontsSetLaterDrawEveryTextFromThenAsIfTheyHadBeenThereFromTheStart) {
  // A font without kana stands for a cut that lacks the text's characters.
  const std::string mplus = "/usr/share/fonts/opentype/mplus/";
  const FontFiles lacking{{{"regular", mplus + "MplusCodeLatin60-Medium.otf"}}};
  const FontFiles whole{{{"regular", mplus + "Mplus2-Medium.otf"}}};
  ASSERT_TRUE(std::filesystem::is_regular_file(lacking.files.at("regular")));
  const test::LayoutStage layout("fonts.json", R"({"symbols": {"root": {"frames": 1, "children": [
    {"text": {"value": "Pomrin ポムリン 12", "font": "regular", "size": 40, "color": "#000000",
              "width": 600, "height": 60}, "x": 20, "y": 100}]}}})");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  const SDL_Rect vp{0, 0, 640, 960};
  auto drawn = [&](StageRenderer& sr) {
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    sr.draw(*layout.root, vp);
    SDL_RenderPresent(renderer);
    const auto* p = static_cast<const uint8_t*>(surface->pixels);
    return std::vector<uint8_t>(p, p + surface->pitch * surface->h);
  };
  StageRenderer fresh(renderer, build::kBuiltArtDir, whole);
  const std::vector<uint8_t> wanted = drawn(fresh);
  EXPECT_EQ(fresh.missingGlyphs(), 0);

  StageRenderer sr(renderer, build::kBuiltArtDir, lacking);
  const std::vector<uint8_t> before = drawn(sr);
  EXPECT_EQ(sr.missingGlyphs(), 4) << "the four kana";
  EXPECT_NE(before, wanted);
  sr.useFonts(whole);
  EXPECT_EQ(drawn(sr), wanted) << "the text already drawn is set again in the new font";
  EXPECT_EQ(sr.missingGlyphs(), 0);
  sr.useFonts(lacking);
  EXPECT_EQ(drawn(sr), before) << "and back";
  EXPECT_EQ(sr.missingGlyphs(), 4);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace pomrin
