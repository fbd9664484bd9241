// A picture stored in pieces (the browser build's wide margins and wipes) draws as the
// whole picture would, pixel for pixel, scaled or not; the pieces off the screen are never
// read, so a phone held upright neither fetches nor decodes the sides; a table that does
// not fit stops with its file and entry named.
#include "platform/sdl/picture_pieces.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/stage.h"
#include "platform/sdl/stage_renderer.h"
#include "test_support.h"

namespace pomrin {
namespace {

// A band above the stage as wide as a margin: 1280 x 20, its middle 640 over the stage.
constexpr int kW = 1280, kH = 20, kMid = 320, kMidW = 640;
// How far the software renderer may be off from the whole picture's drawing, levels of 255,
// in a scaled piece and beside a join (see below).
constexpr int kFuzz = 6, kJoinFuzz = 40;

// Every pixel differs from its neighbours across and along the band, so that a piece
// drawn a column off, or filtered against the wrong neighbour, shows.
std::vector<uint8_t> bandPixels() {
  std::vector<uint8_t> px(kW * kH * 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = &px[(y * kW + x) * 4];
      p[0] = static_cast<uint8_t>(x * 53 + y * 7);
      p[1] = static_cast<uint8_t>(x * 29 + y * 101);
      p[2] = static_cast<uint8_t>((x % 2) * 200 + y * 3);
      p[3] = 255;
    }
  return px;
}

// Columns [x, x + w) of the band as a PNG.
void saveColumns(const std::vector<uint8_t>& px, int x, int w, const std::filesystem::path& file) {
  std::vector<uint8_t> cut;
  for (int y = 0; y < kH; ++y)
    cut.insert(cut.end(), px.begin() + (y * kW + x) * 4, px.begin() + (y * kW + x + w) * 4);
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(cut.data(), w, kH, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << file;
  SDL_FreeSurface(s);
}

// The pieces as the browser build cuts them: the sides and the middle, each file with one
// column of its neighbour beside each join.
constexpr const char* kTable = R"({"pieces": {"margin/band": {"w": 1280, "h": 20, "pieces": [
  {"file": "margin/band.left", "at": [0, 0, 320, 20]},
  {"file": "margin/band.middle", "at": [320, 0, 640, 20], "from": [1, 0]},
  {"file": "margin/band.right", "at": [960, 0, 320, 20], "from": [1, 0]}]}}})";

void saveSides(const std::vector<uint8_t>& px, const test::TempDir& dir) {
  saveColumns(px, 0, kMid + 1, dir.path() / "margin/band.left.png");
  saveColumns(px, kMid + kMidW - 1, kW - kMid - kMidW + 1, dir.path() / "margin/band.right.png");
}

struct Output {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  Output(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~Output() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  std::vector<uint8_t> pixels() const {
    std::vector<uint8_t> out;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
      out.insert(out.end(), row, row + surface->w * 4);
    }
    return out;
  }
};

// The first pixel at which a and b differ by more than `fuzz` in a channel, as "x,y", or ""
// where none does; within four columns of one in `near` (a join or the output's edge) by
// more than `nearFuzz`.
std::string firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w,
                            int fuzz, const std::vector<int>& near, int nearFuzz) {
  if (a.size() != b.size()) return "the sizes";
  for (size_t i = 0; i < a.size(); ++i) {
    const int x = static_cast<int>(i / 4 % w);
    bool besideJoin = false;
    for (int c : near) besideJoin = besideJoin || std::abs(x - c) <= 4;
    if (std::abs(a[i] - b[i]) > (besideJoin ? nearFuzz : fuzz))
      return std::to_string(x) + "," + std::to_string(i / 4 / w) + " channel " +
             std::to_string(i % 4) + ": " + std::to_string(a[i]) + " against " +
             std::to_string(b[i]);
  }
  return "";
}

class PicturePiecesDraw : public ::testing::Test {
 protected:
  PicturePiecesDraw() {
    lib_.addPicture("margin/band", PictureInfo{kW, kH, 0, 0});
    lib_.loadLayoutText(
        R"({"symbols": {"root": {"frames": 1, "children": [
      {"picture": "margin/band", "x": -320, "y": -20, "beyondStage": true}]}}})",
        "band.json");
    lib_.validate();
    lib_.useClasses(classes_);
    root_ = &stage_.createRoot("root");
    saveColumns(px_, 0, kW, whole_.path() / "margin/band.png");
    std::ofstream(pieces_.path() / "pieces.json") << kTable;
    saveColumns(px_, kMid - 1, kMidW + 2, pieces_.path() / "margin/band.middle.png");
  }

  // The band drawn into an output w pixels wide, the stage's viewport vp; with
  // `readFirst`, its pictures are read a slice at a time before it is drawn, as the
  // browser does.
  std::vector<uint8_t> draw(StageRenderer& sr, Output& out, const SDL_Rect& vp, bool readFirst) {
    SDL_SetRenderDrawColor(out.renderer, 0, 0, 0, 255);
    SDL_RenderClear(out.renderer);
    sr.collect(*root_);
    if (readFirst)
      while (sr.loadNextPicture(vp, 1000)) {
      }
    sr.drawCollected(vp);
    SDL_RenderPresent(out.renderer);
    return out.pixels();
  }

  SymbolLibrary lib_;
  ClipClasses classes_;
  Stage stage_{lib_, 30, 1};
  Clip* root_ = nullptr;
  std::vector<uint8_t> px_ = bandPixels();
  test::TempDir whole_, pieces_;
};

TEST_F(PicturePiecesDraw, ThePiecesDrawAsTheWholePictureAndThoseOffTheScreenAreNotRead) {
  struct Screen {
    const char* what;
    int w, h;     // the output
    SDL_Rect vp;  // the stage on it
    bool sides;   // whether the screen shows the band beyond the stage's sides
  };
  const Screen screens[] = {
      {"wide, at the band's own size", 1280, 40, {320, 20, 640, 960}, true},
      {"wide, scaled up 1.5 times (filtered across the joins)",
       1920,
       60,
       {480, 30, 960, 1440},
       true},
      {"wide, scaled down (a desktop window smaller than the stage)",
       640,
       20,
       {160, 10, 320, 480},
       true},
      {"as wide as the stage, scaled (a phone held upright)", 960, 60, {0, 30, 960, 1440}, false},
      {"a little wider than the stage", 1000, 60, {20, 30, 960, 1440}, true},
  };
  for (bool readFirst : {false, true}) {
    for (const Screen& sc : screens) {
      SCOPED_TRACE(std::string(sc.what) + (readFirst ? ", read in slices" : ", read when drawn"));
      std::filesystem::remove(pieces_.path() / "margin/band.left.png");
      std::filesystem::remove(pieces_.path() / "margin/band.right.png");
      const SDL_Rect visible{0, 0, sc.w, sc.h};
      Output a(sc.w, sc.h), b(sc.w, sc.h);
      StageRenderer whole(a.renderer, whole_.str(), FontFiles{});
      StageRenderer inPieces(b.renderer, pieces_.str(), FontFiles{});
      whole.setVisibleOutput(&visible);
      inPieces.setVisibleOutput(&visible);
      const std::vector<uint8_t> want = draw(whole, a, sc.vp, readFirst);
      std::vector<uint8_t> got = draw(inPieces, b, sc.vp, readFirst);
      // Without the sides' files (their pack not in yet), only a screen that shows the
      // sides asks for them; one that does not draws all it shows.
      EXPECT_EQ(inPieces.missingPictures(), sc.sides ? 2 : 0);
      // SDL's software renderer (the headless one) steps through each scaled piece from its
      // own first column, and filters it within its own part: a scaled piece is off by a few
      // levels, and the four columns beside a join or the output's edge by more (the
      // browser's WebGL samples each file's extra column across the join as the whole
      // picture's neighbour). A piece one column off would be off by a hundred or more.
      const std::vector<int> joins{sc.vp.x, sc.vp.x + sc.vp.w, 0, sc.w - 1};
      if (!sc.sides) {
        EXPECT_EQ(firstDifference(got, want, sc.w, kFuzz, joins, kJoinFuzz), "");
      } else {
        EXPECT_NE(firstDifference(got, want, sc.w, kFuzz, joins, kJoinFuzz), "")
            << "the sides are missing";
      }
      saveSides(px_, pieces_);
      EXPECT_EQ(inPieces.lookAgainForMissing(), sc.sides);
      got = draw(inPieces, b, sc.vp, readFirst);
      EXPECT_EQ(inPieces.missingPictures(), 0);
      EXPECT_EQ(firstDifference(got, want, sc.w, kFuzz, joins, kJoinFuzz), "");
    }
  }
}

TEST(PicturePieces, ATableThatDoesNotFitNamesItsFileAndPicture) {
  struct Case {
    const char* what;
    const char* json;
    const char* says;  // part of the message
  };
  const Case cases[] = {
      {"not a table of pictures", R"({"pieces": []})", "an object \"pieces\""},
      {"no size", R"({"pieces": {"m/a": {"pieces": [{"file": "m/a.l", "at": [0, 0, 1, 1]}]}}})",
       "picture 'm/a'"},
      {"no pieces", R"({"pieces": {"m/a": {"w": 4, "h": 2, "pieces": []}}})", "picture 'm/a'"},
      {"a piece without its file",
       R"({"pieces": {"m/a": {"w": 4, "h": 2, "pieces": [{"at": [0, 0, 1, 1]}]}}})", "\"file\""},
      {"a piece of no width",
       R"({"pieces": {"m/a": {"w": 4, "h": 2, "pieces": [{"file": "m/a.l", "at": [0, 0, 0, 1]}]}}})",
       "at least 1"},
      {"a piece beyond the picture's right edge",
       R"({"pieces": {"m/a": {"w": 4, "h": 2, "pieces": [{"file": "m/a.r", "at": [2, 0, 3, 2]}]}}})",
       "'m/a.r' lies outside"},
      {"a piece below it",
       R"({"pieces": {"m/a": {"w": 4, "h": 2, "pieces": [{"file": "m/a.r", "at": [0, 1, 4, 2]}]}}})",
       "'m/a.r' lies outside"},
      {"a negative place in the file",
       R"({"pieces": {"m/a": {"w": 4, "h": 2, "pieces": [{"file": "m/a.l", "at": [0, 0, 1, 1], "from": [-1, 0]}]}}})",
       "\"from\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    std::ofstream(dir.path() / "pieces.json") << c.json;
    try {
      PicturePieces::load(dir.str());
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("pieces.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
  }
  test::TempDir none;
  EXPECT_TRUE(PicturePieces::load(none.str()).empty()) << "a folder without the table has none";
}

}  // namespace
}  // namespace pomrin
