#include "platform/sdl/picture_reader.h"

#include <SDL_image.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pomrin {
namespace {

bool isWebP(const std::vector<unsigned char>& b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
         std::memcmp(b.data() + 8, "WEBP", 4) == 0;
}

std::vector<unsigned char> fileBytes(const std::string& file) {
  std::vector<unsigned char> out;
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return out;
  const Sint64 size = SDL_RWsize(rw);
  if (size > 0) {
    out.resize(static_cast<size_t>(size));
    if (SDL_RWread(rw, out.data(), 1, out.size()) != out.size()) out.clear();
  }
  SDL_RWclose(rw);
  return out;
}

// Where the lossy colour's first partition (the frame header and every block's modes)
// ends: no row comes before it. The VP8 chunk's frame tag holds its size; 0 when the file
// has no VP8 chunk (lossless colour) or it cannot be found.
size_t firstPartitionEnd(const std::vector<unsigned char>& b) {
  size_t at = 12;  // after "RIFF" size "WEBP"
  while (at + 8 <= b.size()) {
    const size_t size =
        b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | static_cast<size_t>(b[at + 7]) << 24;
    if (std::memcmp(b.data() + at, "VP8 ", 4) == 0) {
      if (at + 8 + 3 > b.size()) return 0;
      const unsigned char* tag = b.data() + at + 8;
      const size_t first = (tag[0] | tag[1] << 8 | tag[2] << 16) >> 5;
      return std::min(b.size(), at + 8 + 10 + first);  // tag 3, start code 3, sizes 4
    }
    at += 8 + size + (size & 1);
  }
  return 0;
}

}  // namespace

PictureReader::PictureReader(const std::string& file) : bytes_(fileBytes(file)) {
  if (bytes_.empty()) {
    done_ = true;
    return;
  }
  if (!isWebP(bytes_)) return;  // read whole in the first slice
  before_ = firstPartitionEnd(bytes_);
  int w = 0, h = 0;
  if (!WebPGetInfo(bytes_.data(), bytes_.size(), &w, &h) || w <= 0 || h <= 0) {
    fail();
    return;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    fail();
    return;
  }
  // Decoded straight into the surface's rows, as WebPDecodeRGBAInto (SDL_image) does.
  webp_ = WebPINewRGB(MODE_RGBA, static_cast<uint8_t*>(surface_->pixels),
                      static_cast<size_t>(surface_->pitch) * surface_->h, surface_->pitch);
  if (!webp_) fail();
}

PictureReader::~PictureReader() {
  if (webp_) WebPIDelete(webp_);
  if (surface_) SDL_FreeSurface(surface_);
}

void PictureReader::fail() {
  if (webp_) WebPIDelete(webp_);
  webp_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  rows_ = 0;
  done_ = true;
}

bool PictureReader::step(int rows) {
  if (done_) return true;
  if (!webp_) {
    // Not WebP: the whole file at once, converted as the renderer takes pictures.
    SDL_Surface* raw =
        IMG_Load_RW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), 1);
    if (raw) {
      surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
    if (surface_) rows_ = surface_->h;
    done_ = true;
    return true;
  }
  // The decoder reads the file in place (WebPIUpdate: the bytes so far, not a copy).
  // Bytes for `rows` more rows, at the rate the rows so far came (at first, the file's).
  size_t more;
  if (fed_ < before_) {
    more = before_ - fed_;
  } else {
    const size_t after = fed_ > before_ ? fed_ - before_ : 0;
    const double perRow = rows_ > 0 ? static_cast<double>(after) / rows_
                                    : static_cast<double>(bytes_.size() - before_) / surface_->h;
    more = std::max<size_t>(1, static_cast<size_t>(perRow * std::max(rows, 1)));
  }
  fed_ = std::min(bytes_.size(), fed_ + more);
  const VP8StatusCode status = WebPIUpdate(webp_, bytes_.data(), fed_);
  if (status != VP8_STATUS_OK && status != VP8_STATUS_SUSPENDED) {
    fail();
    return true;
  }
  int lastY = 0;
  if (WebPIDecGetRGB(webp_, &lastY, nullptr, nullptr, nullptr)) rows_ = std::max(rows_, lastY);
  if (status == VP8_STATUS_OK) {
    rows_ = surface_->h;
    WebPIDelete(webp_);
    webp_ = nullptr;
    done_ = true;
  } else if (fed_ == bytes_.size()) {
    fail();  // the whole file and still not a whole picture: cut short
  }
  return done_;
}

SDL_Surface* PictureReader::take() {
  if (!done_) return nullptr;
  SDL_Surface* s = surface_;
  surface_ = nullptr;
  rows_ = 0;
  return s;
}

}  // namespace pomrin
