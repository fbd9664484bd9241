// A picture read a slice at a time (the browser build's way on a slow phone) is the picture
// a whole read gives, pixel for pixel, and every row it reports ready already holds its
// final pixels; a file that is cut short or not a picture reads as none. The stage renderer
// reading a screen in slices draws what it draws when it reads every picture at once.
#include "platform/sdl/picture_reader.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/stage.h"
#include "engine/symbol.h"
#include "platform/sdl/stage_renderer.h"
#include "test_support.h"

namespace pomrin {
namespace {

// A picture with noise, soft gradients and every kind of alpha (clear, half, opaque), so
// that its WebP file spans many slices and a row put in the wrong place shows.
std::vector<uint8_t> noisyPixels(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  uint32_t r = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      r = r * 1103515245u + 12345u;
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>((x * 255 / w) ^ (r >> 24));
      p[1] = static_cast<uint8_t>(y * 255 / h);
      p[2] = static_cast<uint8_t>(((x + y) & 0xff) ^ (r >> 16));
      p[3] = static_cast<uint8_t>(x < w / 4 ? 0 : x < w / 2 ? (y * 255 / h) : 255);
    }
  return px;
}

void writeBytes(const std::filesystem::path& file, const uint8_t* data, size_t n) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
}

enum class Kind { LossyAlpha, LossyOpaque, Lossless, Png };

// Writes the picture px (w x h) as `kind` to file.
void writePicture(const std::vector<uint8_t>& px, int w, int h, Kind kind,
                  const std::filesystem::path& file) {
  if (kind == Kind::Png) {
    std::vector<uint8_t> copy(px);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
    return;
  }
  uint8_t* out = nullptr;
  size_t n = 0;
  if (kind == Kind::LossyAlpha) {
    n = WebPEncodeRGBA(px.data(), w, h, w * 4, 80, &out);
  } else if (kind == Kind::Lossless) {
    n = WebPEncodeLosslessRGBA(px.data(), w, h, w * 4, &out);
  } else {
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < px.size(); i += 4) rgb.insert(rgb.end(), &px[i], &px[i] + 3);
    n = WebPEncodeRGB(rgb.data(), w, h, w * 3, 80, &out);
  }
  ASSERT_GT(n, 0u);
  writeBytes(file, out, n);
  WebPFree(out);
}

// The picture as a whole read gives it (SDL_image, in RGBA32).
SDL_Surface* wholeRead(const std::filesystem::path& file) {
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return s;
}

bool sameRow(const SDL_Surface* a, const SDL_Surface* b, int y) {
  return std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                     static_cast<const uint8_t*>(b->pixels) + y * b->pitch,
                     static_cast<size_t>(a->w) * 4) == 0;
}

TEST(PictureReader, ReadInSlicesItIsTheWholeReadsPictureAndEveryReadyRowIsFinal) {
  const struct {
    const char* what;
    Kind kind;
    bool slices;  // spread over more than one slice
  } cases[] = {
      {"lossy colour, lossless alpha (her pictures)", Kind::LossyAlpha, true},
      {"lossy, no alpha (backdrops)", Kind::LossyOpaque, true},
      {"lossless", Kind::Lossless, true},
      {"PNG (the desktop's): whole in one slice", Kind::Png, false},
  };
  test::TempDir dir;
  const int w = 150, h = 221;  // odd height: the last rows are a part of a block
  const std::vector<uint8_t> px = noisyPixels(w, h);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file =
        dir.path() / (std::string("p") + std::to_string(static_cast<int>(c.kind)) + ".png");
    writePicture(px, w, h, c.kind, file);
    SDL_Surface* want = wholeRead(file);
    ASSERT_NE(want, nullptr);
    PictureReader reader(file.string());
    int steps = 0, rows = 0;
    while (!reader.step()) {
      ++steps;
      ASSERT_LT(steps, 10000);
      ASSERT_GE(reader.rowsReady(), rows) << "rows once ready stay ready";
      rows = reader.rowsReady();
      if (rows > 0) {
        ASSERT_NE(reader.surface(), nullptr);
      }
      for (int y = 0; y < rows; ++y) {
        ASSERT_TRUE(sameRow(reader.surface(), want, y)) << "row " << y << " of " << rows;
      }
    }
    EXPECT_EQ(steps > 0, c.slices) << steps << " slices before the last";
    EXPECT_EQ(reader.rowsReady(), h);
    SDL_Surface* got = reader.take();
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    ASSERT_EQ(got->w, w);
    ASSERT_EQ(got->h, h);
    for (int y = 0; y < h; ++y) ASSERT_TRUE(sameRow(got, want, y)) << "row " << y;
    EXPECT_EQ(reader.take(), nullptr) << "taken once";
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
  }
}

TEST(PictureReader, AFileCutShortOrNotAPictureReadsAsNone) {
  test::TempDir dir;
  const auto whole = dir.path() / "whole.png";
  writePicture(noisyPixels(120, 90), 120, 90, Kind::LossyAlpha, whole);
  std::ifstream in(whole, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<uint8_t> junk(bytes.begin(), bytes.begin() + 30);  // a WebP header
  junk.resize(bytes.size(), 0x5a);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"cut in half",
       std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2))},
      {"cut in its header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)},
      {"a WebP header over junk", junk},
      {"text", std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = dir.path() / "bad.png";
    writeBytes(file, c.bytes.data(), c.bytes.size());
    PictureReader reader(file.string());
    int steps = 0;
    while (!reader.step()) ASSERT_LT(++steps, 10000);
    EXPECT_EQ(reader.take(), nullptr);
  }
  PictureReader none((dir.path() / "missing.png").string());
  EXPECT_TRUE(none.done()) << "a file that is not there is done at once";
  EXPECT_EQ(none.take(), nullptr);
}

// The renderer, given no time at all per call, still reads one slice per call, and the
// frame it then draws is the frame a renderer that reads each picture whole draws: a
// backdrop, and a face that is a patch over a part of her portrait.
TEST(PictureReader, AScreenReadInSlicesDrawsAsAScreenReadWhole) {
  test::TempDir art;
  const int bw = 320, bh = 480, fw = 60, fh = 40;
  writePicture(noisyPixels(bw, bh), bw, bh, Kind::LossyOpaque, art.path() / "back.png");
  writePicture(noisyPixels(200, 300), 200, 300, Kind::LossyAlpha, art.path() / "portrait.png");
  writePicture(noisyPixels(30, 20), 30, 20, Kind::Png, art.path() / "blink.png");
  std::ofstream(art.path() / "patches.json")
      << R"({"patches": {"blink": {"base": "portrait", "x": 15, "y": 10, "from": [70, 40, 60, 40]}}})";
  SymbolLibrary lib;
  lib.addPicture("back", PictureInfo{bw, bh, 0, 0});
  lib.addPicture("blink", PictureInfo{fw, fh, 0, 0});
  lib.loadLayoutText(R"({"symbols": {"root": {"frames": 1, "children": [
    {"picture": "back", "x": 0, "y": 0},
    {"picture": "blink", "x": 100, "y": 200}]}}})",
                     "slices.json");
  lib.validate();
  ClipClasses none;
  lib.useClasses(none);
  Stage stage(lib, 30, 1);
  Clip& root = stage.createRoot("root");
  const SDL_Rect vp{0, 0, 320, 480};

  auto frame = [&](bool inSlices, int* calls) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, vp.w, vp.h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(out);
    {
      StageRenderer sr(renderer, art.str(), FontFiles{});
      sr.collect(root);
      if (inSlices) {
        while (sr.loadNextPicture(vp, 0)) ++*calls;
        EXPECT_FALSE(sr.loadNextPicture(vp, 0)) << "nothing left to read";
      }
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      sr.draw(root, vp);
      EXPECT_EQ(sr.missingPictures(), 0);
      SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    return out;
  };
  int calls = 0, unused = 0;
  SDL_Surface* sliced = frame(true, &calls);
  SDL_Surface* whole = frame(false, &unused);
  EXPECT_GT(calls, 4) << "the two large pictures take several slices each";
  for (int y = 0; y < vp.h; ++y) ASSERT_TRUE(sameRow(sliced, whole, y)) << "row " << y;
  SDL_FreeSurface(sliced);
  SDL_FreeSurface(whole);
}

}  // namespace
}  // namespace pomrin
