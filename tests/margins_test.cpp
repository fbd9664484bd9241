// The screen around the stage: placements marked beyondStage (the backdrops' margins) are
// drawn over the whole visible output, everything else stays cut at the stage's edge, and a
// shape over the whole stage (a window's dim) dims the margins too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/stage.h"
#include "platform/sdl/stage_renderer.h"
#include "test_support.h"

namespace pomrin {
namespace {

TEST(Margins, OnlyBeyondStagePlacementsAndFullStageDimsDrawOutsideTheStage) {
  const test::LayoutStage layout(
      "margins.json",
      R"({"symbols": {"root": {"frames": 2, "stops": [1, 2], "children": [
    {"rect": {"w": 1280, "h": 960, "color": "#00ff00"}, "x": -320, "beyondStage": true},
    {"rect": {"w": 100, "h": 100, "color": "#ff0000"}, "x": -150, "y": 100},
    {"rect": {"w": 640, "h": 960, "color": "#0000ff80"}, "frames": [2, 2]}]}}})");
  Clip& root = *layout.root;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 960, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  auto px = [&](int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const SDL_Rect vp{320, 0, 640, 960}, whole{0, 0, 1280, 960};
  struct Case {
    const char* what;
    int frame;
    bool margins;                             // the visible output is set
    std::array<int, 3> margin, red, onStage;  // at (100, 500), (220, 150), (640, 500)
  };
  const Case cases[] = {
      {"margins drawn; the red square off the stage is not",
       1,
       true,
       {0, 255, 0},
       {0, 255, 0},
       {0, 255, 0}},
      {"without a visible output nothing leaves the stage",
       1,
       false,
       {0, 0, 0},
       {0, 0, 0},
       {0, 255, 0}},
      {"a dim over the whole stage dims the margins too",
       2,
       true,
       {0, 127, 128},
       {0, 127, 128},
       {0, 127, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root.gotoAndStop(c.frame);
    StageRenderer sr(renderer, build::kBuiltArtDir, FontFiles{});
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    sr.collect(root);
    sr.setVisibleOutput(c.margins ? &whole : nullptr);
    sr.drawCollected(vp);
    SDL_RenderPresent(renderer);
    for (auto [at, want] : {std::pair{std::array<int, 2>{100, 500}, c.margin},
                            std::pair{std::array<int, 2>{220, 150}, c.red},
                            std::pair{std::array<int, 2>{640, 500}, c.onStage}}) {
      const auto got = px(at[0], at[1]);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 2) << at[0] << "," << at[1];
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace pomrin
