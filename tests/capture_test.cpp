// The capture of a node: opaque, white where nothing is drawn, the node at its own origin.
#include <gtest/gtest.h>

#include "engine/stage.h"
#include "platform/sdl/screenshot.h"
#include "test_support.h"

namespace pomrin {
namespace {

TEST(Capture, DrawsANodeAtItsOwnOriginOntoWhite) {
  const test::LayoutStage layout("capture.json", R"({"symbols": {
    "root": {"frames": 1, "children": [{"name": "panel", "symbol": "Panel", "x": 300, "y": 400}]},
    "Panel": {"frames": 1, "children": [{"rect": {"w": 10, "h": 10, "color": "#ff0000"}, "x": 5, "y": 5}]}}})");
  Clip& root = *layout.root;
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

// Japanese sets the ellipsis mid-line: the dots of 「……」 stand at the height of the
// katakana middle dot, not on the baseline, in both fonts and after other text.
TEST(Capture, EllipsesStandOnTheMiddleOfTheLine) {
  struct Case {
    const char* font;
    const char* text;
  };
  const Case cases[] = {{"regular", "……"}, {"bold", "……"}, {"regular", "ア……"}, {"bold", "‥"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + c.text);
    // Two fields of one style: the ellipses, and middle dots in the same place.
    auto field = [&](const char* text, int y) {
      return std::string(R"({"text": {"value": ")") + text + R"(", "font": ")" + c.font +
             R"(", "size": 40, "width": 300, "height": 60, "lineSpacing": 1.4}, "y": )" +
             std::to_string(y) + "}";
    };
    // The middle dots replace the ellipses, the rest of the text is kept so that both
    // rows draw the same leading characters.
    std::string dots = c.text;
    for (const char* e : {"……", "‥"}) {
      for (size_t at; (at = dots.find(e)) != std::string::npos;)
        dots.replace(at, std::string(e).size(), "・");
    }
    const test::LayoutStage layout(
        "ellipsis.json",
        R"({"symbols": {"root": {"frames": 1, "children": [{"name": "box", "symbol": "Box"}]},
      "Box": {"frames": 1, "children": [)" +
            field(c.text, 0) + "," + field(dots.c_str(), 100) + "]}}}");
    Clip& root = *layout.root;
    SoftwareCapture capture(build::kBuiltArtDir, loadFontFiles(build::kSourceAssetsDir));
    Image img = capture.capture(*root.child("box"), 300, 200);
    ASSERT_EQ(img.width, 300);
    // Vertical centre of the ink in a band of rows, right of the leading character.
    const int fromX = std::string(c.text).rfind("ア", 0) == 0 ? 45 : 0;
    auto inkCentre = [&](int top) {
      double sum = 0, n = 0;
      for (int y = top; y < top + 100; ++y) {
        for (int x = fromX; x < 300; ++x) {
          if (img.rgba[(static_cast<size_t>(y) * 300 + x) * 4] < 128) {
            sum += y - top;
            n += 1;
          }
        }
      }
      return n > 0 ? sum / n : -1.0;
    };
    const double ellipsis = inkCentre(0), middle = inkCentre(100);
    ASSERT_GT(ellipsis, 0);
    ASSERT_GT(middle, 0);
    EXPECT_NEAR(ellipsis, middle, 2.0);
  }
}

}  // namespace
}  // namespace pomrin
