// A picture the game zooms (her level-up, the ending screen) is drawn from the picture
// rendered for that size, not stretched from the small one: through the real renderer,
// the zoomed sprite matches the art's own @2x rendering pixel for pixel, nearly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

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

// Share of pixels where some channel differs by more than a fifth of its range.
double differing(const Image& a, const Image& b) {
  size_t bad = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    if (d > 50) ++bad;
  }
  return static_cast<double>(bad) / static_cast<double>(a.rgba.size() / 4);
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
    SoftwareCapture capture(build::kBuiltArtDir, loadFontFiles(build::kSourceAssetsDir));
    const Image drawn = capture.capture(*root.child("holder"), w, h);
    const Image art = loadOverWhite((std::filesystem::path(build::kBuiltArtDir) / c.file).string());
    ASSERT_EQ(art.width, w);
    ASSERT_EQ(art.height, h);
    EXPECT_LT(differing(drawn, art), 0.002);
  }
}

}  // namespace
}  // namespace pomrin
