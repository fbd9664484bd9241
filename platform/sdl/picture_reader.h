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
  // How long a slice takes goes with the rows it makes, not with the bytes it reads: a
  // flat wallpaper 2560 pixels wide has hundreds of rows in 1 kB, a detailed portrait a
  // few. So a slice asks for rows: it reads as many more bytes as that many rows took so
  // far (at first, the file's average), and the caller, which has a time budget, sizes
  // the next slices by what the last ones took. What comes before the first row (the
  // headers, the alpha plane's data, the first partition of lossy colour) is read in the
  // first slice: it makes no rows.
  static constexpr int kSliceRows = 16;

  // Reads the file's bytes (not yet any pixel). A file that cannot be read is done at once,
  // with no picture.
  explicit PictureReader(const std::string& file);
  ~PictureReader();
  PictureReader(const PictureReader&) = delete;
  PictureReader& operator=(const PictureReader&) = delete;

  // Decodes the next slice, bytes for about `rows` more rows (at least 1); whether the
  // picture is now whole, or cannot be read.
  bool step(int rows = kSliceRows);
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
  size_t before_ = 0;  // the bytes before the first row's (lossy colour: known from its header)
  WebPIDecoder* webp_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  int rows_ = 0;
  bool done_ = false;
};

}  // namespace pomrin
