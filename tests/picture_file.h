#pragma once
// A picture file read for the tests through SDL_image (a PNG of the art build, or a
// screenshot the runner wrote): 8-bit RGBA rows from the top, its alpha kept.
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pomrin::test {

struct PictureFile {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Empty when the file cannot be read.
inline PictureFile readPicture(const std::string& file) {
  PictureFile img;
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return img;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return img;
  img.width = s->w;
  img.height = s->h;
  img.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    std::copy(row, row + s->w * 4, img.rgba.begin() + static_cast<long>(y) * s->w * 4);
  }
  SDL_FreeSurface(s);
  return img;
}

}  // namespace pomrin::test
