// The capture of a node: opaque, white where nothing is drawn, the node at its own origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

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
  StageCapture capture(build::kBuiltArtDir, loadFontFiles(build::kSourceAssetsDir));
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

// Handed a window's renderer (as the browser's host hands its own), the capture draws into
// a texture of it: the same picture as on its own surface, while the window's target,
// viewport, draw colour and blend mode stay as they were and nothing lands in the window.
TEST(Capture, ThroughAWindowRendererDrawsTheSamePictureAndLeavesTheWindowAlone) {
  const test::LayoutStage layout("capture.json", R"({"symbols": {
    "root": {"frames": 1, "children": [{"name": "panel", "symbol": "Panel", "x": 300, "y": 400}]},
    "Panel": {"frames": 1, "children": [
      {"rect": {"w": 10, "h": 10, "color": "#ff0000"}, "x": 5, "y": 5},
      {"rect": {"w": 30, "h": 6, "color": "#0000ff"}, "x": 30, "y": 24, "alpha": 0.5},
      {"text": {"value": "ポムリン", "font": "bold", "size": 12, "width": 60, "height": 16}, "y": 14}]}}})");
  const Node& panel = *layout.root->child("panel");
  const FontFiles fonts = loadFontFiles(build::kSourceAssetsDir);

  SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(window, nullptr);
  SDL_FillRect(window, nullptr, 0);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(window);
  ASSERT_NE(renderer, nullptr);
  const SDL_Rect viewport{10, 20, 50, 40};
  SDL_RenderSetViewport(renderer, &viewport);
  SDL_SetRenderDrawColor(renderer, 1, 2, 3, 4);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);

  StageCapture own(build::kBuiltArtDir, fonts);
  StageCapture viaWindow(build::kBuiltArtDir, fonts);
  viaWindow.drawWith(renderer);
  const Image expected = own.capture(panel, 64, 40);
  const Image drawn = viaWindow.capture(panel, 64, 40);
  ASSERT_EQ(drawn.width, 64);
  ASSERT_EQ(drawn.height, 40);
  EXPECT_EQ(drawn.rgba, expected.rgba);
  // Not white all over: the red square is where it belongs, the picture opaque.
  const uint8_t* px = &drawn.rgba[(static_cast<size_t>(8) * 64 + 8) * 4];
  EXPECT_EQ((std::array<int, 4>{px[0], px[1], px[2], px[3]}), (std::array<int, 4>{255, 0, 0, 255}));

  EXPECT_EQ(SDL_GetRenderTarget(renderer), nullptr);
  SDL_Rect vp{};
  SDL_RenderGetViewport(renderer, &vp);
  EXPECT_EQ((std::array<int, 4>{vp.x, vp.y, vp.w, vp.h}), (std::array<int, 4>{10, 20, 50, 40}));
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{1, 2, 3, 4}));
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(renderer, &blend);
  EXPECT_EQ(blend, SDL_BLENDMODE_NONE);
  SDL_RenderPresent(renderer);
  const auto* pixels = static_cast<const uint8_t*>(window->pixels);
  EXPECT_TRUE(std::all_of(pixels, pixels + static_cast<size_t>(window->pitch) * window->h,
                          [](uint8_t v) { return v == 0; }))
      << "the capture drew into the window";
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(window);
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
    StageCapture capture(build::kBuiltArtDir, loadFontFiles(build::kSourceAssetsDir));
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
