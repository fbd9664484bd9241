// She grows up on the growth screen: the standing sprite of each level stands at least as
// tall as the one before, and at MAX she stands at least 1.4 times as tall as at level 0.
// Measured on the rendered art: from the bottom of her box to her topmost drawn pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "picture_file.h"
#include "test_support.h"

namespace pomrin {
namespace {

// Rows from the picture's bottom to its topmost pixel that is not see-through.
int drawnHeight(const std::string& picture) {
  const auto file = std::filesystem::path(build::kBuiltArtDir) / (picture + ".png");
  const test::PictureFile img = test::readPicture(file.string());
  if (img.empty()) return -1;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      if (img.at(x, y)[3] > 32) return img.height - y;
    }
  }
  return 0;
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
