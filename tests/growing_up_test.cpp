// She grows up on the growth screen: the standing sprite of each level stands at least as
// tall as the one before, and at MAX she stands at least 1.4 times as tall as at level 0.
// Measured on the rendered art: from the bottom of her box to her topmost drawn pixel.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace pomrin {
namespace {

// Rows from the picture's bottom to its topmost pixel that is not see-through.
int drawnHeight(const std::string& picture) {
  const auto file = std::filesystem::path(build::kBuiltArtDir) / (picture + ".png");
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  int top = s->h;
  for (int y = 0; y < s->h && top == s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      if (row[x * 4 + 3] > 32) {
        top = y;
        break;
      }
    }
  }
  const int h = s->h - top;
  SDL_FreeSurface(s);
  return h;
}

TEST(GrowingUp, SheStandsTallerLevelByLevelAndHalfAgainAtMax) {
  // the looks of each level: 1 (level 0), then three a level (cute, passion, cool)
  const int level0 = drawnHeight("chara/m1_ls");
  ASSERT_GT(level0, 100);
  int previousLowest = level0;
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    int lowest = 1 << 30;
    for (int k = 0; k < 3; ++k) {
      const std::string picture = "chara/m" + std::to_string(3 * level - 1 + k) + "_ls";
      const int h = drawnHeight(picture);
      EXPECT_GE(h, previousLowest) << picture;
      lowest = std::min(lowest, h);
    }
    previousLowest = lowest;
  }
  EXPECT_GE(previousLowest, 1.4 * level0) << "MAX " << previousLowest << " against " << level0;
}

}  // namespace
}  // namespace pomrin
