#pragma once
// A picture file read a slice at a time, so that a host which must not hold its thread for
// long (the browser's page, on a slow phone) can spread one large picture over several
// turns instead of stopping for the whole of it: a portrait or a backdrop takes a quarter
// of a second and more there. A WebP file (the browser build's pictures, under their .png
// names) goes through libwebp's incremental decoder, a few kB of the file per slice, and its
// rows can be used from the top as they come; any other file (the desktop's PNGs) is read
// whole in the first slice. Either way the pixels are those a whole read with SDL_image
// gives, in SDL_PIXELFORMAT_RGBA32.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

struct WebPIDecoder;

namespace pomrin {

class PictureReader {
 public:
  // Bytes of a WebP file fed to the decoder per slice.
  static constexpr size_t kSliceBytes = 2048;

  // Reads the file's bytes (not yet any pixel). A file that cannot be read is done at once,
  // with no picture.
  explicit PictureReader(const std::string& file);
  ~PictureReader();
  PictureReader(const PictureReader&) = delete;
  PictureReader& operator=(const PictureReader&) = delete;

  // Decodes the next slice; whether the picture is now whole, or cannot be read.
  bool step();
  bool done() const { return done_; }
  // The picture being filled (nullptr when it cannot be read, or before its size is known):
  // rows 0 .. rowsReady() - 1 hold their final pixels.
  const SDL_Surface* surface() const { return surface_; }
  int rowsReady() const { return rows_; }
  // The whole picture (the caller frees it), or nullptr when the file cannot be read or is
  // not a picture; only once done, and only once.
  SDL_Surface* take();

 private:
  void fail();

  std::vector<unsigned char> bytes_;
  size_t fed_ = 0;
  WebPIDecoder* webp_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  int rows_ = 0;
  bool done_ = false;
};

}  // namespace pomrin
