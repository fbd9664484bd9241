// The capture of a node: opaque, white where nothing is drawn, the node at its own origin.
#include <gtest/gtest.h>

#include "engine/stage.h"
#include "platform/sdl/screenshot.h"
#include "test_support.h"

namespace pomrin {
namespace {

TEST(Capture, DrawsANodeAtItsOwnOriginOntoWhite) {
  SymbolLibrary lib;
  lib.loadLayoutText(R"({"symbols": {
    "root": {"frames": 1, "children": [{"name": "panel", "symbol": "Panel", "x": 300, "y": 400}]},
    "Panel": {"frames": 1, "children": [{"rect": {"w": 10, "h": 10, "color": "#ff0000"}, "x": 5, "y": 5}]}}})",
                     "capture.json");
  lib.validate();
  ClipClasses none;
  lib.useClasses(none);
  Stage stage(lib, 30, 1);
  Clip& root = stage.createRoot("root");
  SoftwareCapture capture(build::kBuiltArtDir, loadFontFiles(build::kSourceAssetsDir));
  Image img = capture.capture(*root.child("panel"), 64, 32);
  ASSERT_EQ(img.width, 64);
  ASSERT_EQ(img.height, 32);
  auto px = [&](int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 64 + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(px(0, 0), (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(px(8, 8), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(px(20, 8), (std::array<int, 4>{255, 255, 255, 255}));
}

}  // namespace
}  // namespace pomrin
