// A picture the game zooms (her level-up, the ending screen) is drawn from the picture
// rendered for that size, not stretched from the small one: through the real renderer,
// the zoomed sprite matches the art's own @2x or @4x rendering pixel for pixel, nearly;
// and every picture the game zooms has its @4x rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "engine/stage.h"
#include "picture_file.h"
#include "platform/sdl/screenshot.h"
#include "test_support.h"

namespace pomrin {
namespace {

// The art's PNG over white, as the capture draws it.
Image loadOverWhite(const std::string& file) {
  const test::PictureFile art = test::readPicture(file);
  Image img{.width = art.width, .height = art.height, .rgba = art.rgba};
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    const int a = img.rgba[i + 3];
    for (int c = 0; c < 3; ++c)
      img.rgba[i + c] = static_cast<uint8_t>((img.rgba[i + c] * a + 255 * (255 - a)) / 255);
    img.rgba[i + 3] = 255;
  }
  return img;
}

// Share of pixels where some channel differs by more than a fifth of its range, over the
// stage's rectangle from the top left (a capture draws no further).
double differing(const Image& a, const Image& b) {
  const int w = std::min({a.width, b.width, 640}), h = std::min({a.height, b.height, 960});
  size_t bad = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
      const size_t j = (static_cast<size_t>(y) * b.width + x) * 4;
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.rgba[i + c] - b.rgba[j + c]));
      if (d > 50) ++bad;
    }
  }
  return static_cast<double>(bad) / (static_cast<double>(w) * h);
}

TEST(ZoomedPicture, AZoomedSpriteIsDrawnFromThePictureMadeForItsSize) {
  struct Case {
    const char* picture;
    double scale;
    const char* file;  // the rendering made for that size
  };
  const Case cases[] = {
      {"chara/m17_la2", 1.0, "chara/m17_la2.png"},
      {"chara/m17_la2", 2.0, "chara/m17_la2@2x.png"},
      {"chara/m25_ls_laughing", 2.0, "chara/m25_ls_laughing@2x.png"},
      // her level-up at its largest on a large window, and the ending screen's future
      {"chara/m25_ls_laughing", 4.0, "chara/m25_ls_laughing@4x.png"},
      {"chara/m21_la2", 4.0, "chara/m21_la2@4x.png"},
      {"album/icon_closed", 4.0, "album/icon_closed@4x.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " x" + std::to_string(c.scale));
    const std::string s = std::to_string(c.scale);
    SymbolLibrary lib;
    lib.loadPictures((std::filesystem::path(build::kBuiltArtDir) / "pictures.json").string());
    const PictureInfo* info = lib.picture(c.picture);
    ASSERT_NE(info, nullptr);
    // place the picture by its anchor so the zoomed picture fills the capture
    const double x = info->ax * c.scale, y = info->ay * c.scale;
    lib.loadLayoutText(
        R"({"symbols": {"root": {"frames": 1, "children": [{"name": "holder", "symbol": "Holder"}]},
      "Holder": {"frames": 1, "children": [{"picture": ")" +
            std::string(c.picture) + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
            std::to_string(y) + R"(, "scale": )" + s + "}]}}}",
        "zoom.json");
    ClipClasses none;
    lib.useClasses(none);
    lib.validate();
    Stage stage(lib, 30, 1);
    Clip& root = stage.createRoot("root");
    const int w = static_cast<int>(info->w * c.scale), h = static_cast<int>(info->h * c.scale);
    StageCapture capture(build::kBuiltArtDir, loadFontFiles(build::kSourceAssetsDir));
    const Image drawn = capture.capture(*root.child("holder"), w, h);
    const Image art = loadOverWhite((std::filesystem::path(build::kBuiltArtDir) / c.file).string());
    ASSERT_EQ(art.width, w);
    ASSERT_EQ(art.height, h);
    EXPECT_LT(differing(drawn, art), 0.002);
  }
}

// A picture the game never zooms has no @4x: drawn four times its size it still shows,
// from the next smaller rendering.
TEST(ZoomedPicture, APictureWithoutAFourTimesRenderingStillShowsFourTimesItsSize) {
  const std::filesystem::path art(build::kBuiltArtDir);
  ASSERT_FALSE(std::filesystem::exists(art / "chara/m17_ls@4x.png"));
  SymbolLibrary lib;
  lib.loadPictures((art / "pictures.json").string());
  const PictureInfo* info = lib.picture("chara/m17_ls");
  ASSERT_NE(info, nullptr);
  lib.loadLayoutText(
      R"({"symbols": {"root": {"frames": 1, "children": [{"name": "holder", "symbol": "Holder"}]},
      "Holder": {"frames": 1, "children": [{"picture": "chara/m17_ls", "x": )" +
          std::to_string(info->ax * 4) + R"(, "y": )" + std::to_string(info->ay * 4) +
          R"(, "scale": 4}]}}})",
      "zoom.json");
  ClipClasses none;
  lib.useClasses(none);
  lib.validate();
  Stage stage(lib, 30, 1);
  Clip& root = stage.createRoot("root");
  StageCapture capture(build::kBuiltArtDir, loadFontFiles(build::kSourceAssetsDir));
  const Image drawn = capture.capture(*root.child("holder"), static_cast<int>(info->w * 4),
                                      static_cast<int>(info->h * 4));
  const Image white{drawn.width, drawn.height, std::vector<uint8_t>(drawn.rgba.size(), 255)};
  EXPECT_GT(differing(drawn, white), 0.2);  // her figure covers much of her frame
}

// The browser build ships some zoomed pictures at @2x alone (her level-up poses): where
// the game draws one at its own size, or zoomed, it is the @2x rendering drawn at the
// picture's stage size (a 2:1 downscale or none), not a missing picture.
TEST(ZoomedPicture, APictureShippedOnlyAtTwiceItsSizeIsDrawnAtItsStageSize) {
  const std::filesystem::path built(build::kBuiltArtDir);
  const test::TempDir dir;
  const std::filesystem::path only2x = dir.path();
  std::filesystem::create_directories(only2x / "chara");
  std::filesystem::copy_file(built / "chara/m25_ls_laughing@2x.png",
                             only2x / "chara/m25_ls_laughing@2x.png");
  SymbolLibrary lib;
  lib.loadPictures((built / "pictures.json").string());
  const PictureInfo* info = lib.picture("chara/m25_ls_laughing");
  ASSERT_NE(info, nullptr);
  ASSERT_FALSE(std::filesystem::exists(only2x / "chara/m25_ls_laughing.png"));
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE("x" + std::to_string(scale));
    SymbolLibrary zoom;
    zoom.loadPictures((built / "pictures.json").string());
    zoom.loadLayoutText(
        R"({"symbols": {"root": {"frames": 1, "children": [{"name": "holder", "symbol": "Holder"}]},
      "Holder": {"frames": 1, "children": [{"picture": "chara/m25_ls_laughing", "x": )" +
            std::to_string(info->ax * scale) + R"(, "y": )" + std::to_string(info->ay * scale) +
            R"(, "scale": )" + std::to_string(scale) + "}]}}}",
        "zoom.json");
    ClipClasses none;
    zoom.useClasses(none);
    zoom.validate();
    Stage stage(zoom, 30, 1);
    Clip& root = stage.createRoot("root");
    const int w = static_cast<int>(info->w * scale), h = static_cast<int>(info->h * scale);
    StageCapture capture(only2x.string(), loadFontFiles(build::kSourceAssetsDir));
    const Image drawn = capture.capture(*root.child("holder"), w, h);
    // at its own size it matches its 1x rendering as closely as a 2:1 average does (edges
    // a pixel apart in the two renderings); twice its size, the @2x itself
    const Image art = loadOverWhite(
        (built / (scale == 1.0 ? "chara/m25_ls_laughing.png" : "chara/m25_ls_laughing@2x.png"))
            .string());
    ASSERT_EQ(art.width, w);
    ASSERT_EQ(art.height, h);
    EXPECT_LT(differing(drawn, art), scale == 1.0 ? 0.02 : 0.002);
  }
}

// Every picture the game draws larger than its own size has a rendering made for four
// times its size (the build renders those that assets/art/zoomed.txt names): the pictures
// the layouts scale up, counting the scales of the symbols around them; the poses her
// level-up zooms (the labels "wow" and "joy" of her pose symbols); and the ending
// screen's picture of her in each future.
TEST(ZoomedPicture, EveryPictureTheGameZoomsHasAFourTimesRendering) {
  SymbolLibrary lib;
  lib.loadLayoutDir(std::string(build::kSourceAssetsDir) + "/layout");
  const auto& symbols = lib.symbols();
  auto zoomOf = [](const Placement& p) {
    double z = std::max(std::abs(p.scaleX), std::abs(p.scaleY));
    for (const TweenKey& k : p.keys)
      z = std::max({z, std::abs(k.scaleX.value_or(0)), std::abs(k.scaleY.value_or(0))});
    return z;
  };
  // the largest scale each symbol is drawn at, over every place it is placed
  std::map<std::string, double> zoom;
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& [name, def] : symbols) {
      const double outer = zoom.count(name) ? zoom[name] : 1.0;
      for (const Placement& p : def.children) {
        if (p.kind != Placement::Kind::Symbol) continue;
        const double z = outer * zoomOf(p);
        if (z > (zoom.count(p.ref) ? zoom[p.ref] : 1.0) + 1e-9) {
          zoom[p.ref] = z;
          changed = true;
        }
      }
    }
  }
  std::set<std::string> zoomed;
  for (const auto& [name, def] : symbols) {
    const double outer = zoom.count(name) ? zoom[name] : 1.0;
    const int wow = def.frameOf("wow"), joy = def.frameOf("joy");
    for (const Placement& p : def.children) {
      if (p.kind != Placement::Kind::Picture) continue;
      const bool levelUpPose =
          name.starts_with("PomrinPose_") && ((wow && p.spans(wow)) || (joy && p.spans(joy)));
      if (outer * zoomOf(p) > 1.0 || levelUpPose) zoomed.insert(p.ref);
    }
  }
  for (int look = 17; look <= 25; ++look) zoomed.insert("chara/m" + std::to_string(look) + "_la2");
  // the level-up's two poses of all 25 looks, the ending screen's, the effects
  ASSERT_GE(zoomed.size(), 60u);
  const std::filesystem::path art(build::kBuiltArtDir);
  for (const std::string& name : zoomed) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::filesystem::exists(art / (name + "@4x.png")));
  }
}

}  // namespace
}  // namespace pomrin
