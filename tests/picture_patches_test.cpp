// A picture stored as a patch over its base (the browser build's faces) loads as the whole
// picture, pixel for pixel and alpha included; a table that does not fit stops with its
// file and entry named.
#include "platform/sdl/picture_patches.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <vector>

#include "test_support.h"

namespace pomrin {
namespace {

constexpr int kW = 9, kH = 7;

// An RGBA picture whose every pixel differs from its neighbours, with transparent and
// half-transparent pixels: a patch that blended instead of replacing would show.
std::vector<uint8_t> basePixels() {
  std::vector<uint8_t> px(kW * kH * 4);
  for (int i = 0; i < kW * kH; ++i) {
    px[i * 4 + 0] = static_cast<uint8_t>(i * 37);
    px[i * 4 + 1] = static_cast<uint8_t>(255 - i * 11);
    px[i * 4 + 2] = static_cast<uint8_t>(i * 5 + 60);
    px[i * 4 + 3] = static_cast<uint8_t>(i % 3 == 0 ? 255 : i % 3 == 1 ? 0 : 128);
  }
  return px;
}

// The same picture with the rectangle (x, y, w, h) changed: other colours, and alpha
// turned around (opaque where the base is clear and the other way).
std::vector<uint8_t> changed(std::vector<uint8_t> px, SDL_Rect r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      uint8_t* p = &px[(y * kW + x) * 4];
      p[0] = static_cast<uint8_t>(p[0] ^ 0x5a);
      p[1] = static_cast<uint8_t>(p[1] + 99);
      p[3] = static_cast<uint8_t>(255 - p[3]);
    }
  return px;
}

void savePng(const std::vector<uint8_t>& px, int w, int h, int stride, const std::string& file) {
  std::vector<uint8_t> copy(px);
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), w, h, 32, stride * 4, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << file;
  SDL_FreeSurface(s);
}

// The rectangle r of a picture kW wide, as its own picture.
std::vector<uint8_t> cut(const std::vector<uint8_t>& px, SDL_Rect r) {
  std::vector<uint8_t> out;
  for (int y = r.y; y < r.y + r.h; ++y)
    out.insert(out.end(), px.begin() + (y * kW + r.x) * 4, px.begin() + (y * kW + r.x + r.w) * 4);
  return out;
}

std::vector<uint8_t> pixelsOf(SDL_Surface* s) {
  std::vector<uint8_t> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + s->w * 4);
  }
  return out;
}

void writeTable(const test::TempDir& dir, const std::string& json) {
  std::ofstream(dir.path() / "patches.json") << json;
}

TEST(PicturePatches, APatchLoadsAsTheWholePictureInEveryChannel) {
  // inside, along the right and bottom edges, a single pixel, the whole picture
  const SDL_Rect cases[] = {{2, 1, 4, 3}, {5, 4, 4, 3}, {0, 6, 1, 1}, {0, 0, kW, kH}};
  for (const SDL_Rect r : cases) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "chara");
    const auto base = basePixels();
    const auto whole = changed(base, r);
    savePng(base, kW, kH, kW, dir.str() + "/chara/base.png");
    savePng(cut(whole, r), r.w, r.h, r.w, dir.str() + "/chara/face.png");
    writeTable(dir, R"({"patches": {"chara/face": {"base": "chara/base", "x": )" +
                        std::to_string(r.x) + R"(, "y": )" + std::to_string(r.y) + "}}}");
    const PicturePatches patches = PicturePatches::load(dir.str());
    SDL_Surface* s = loadPicture(dir.str(), "chara/face", patches);
    ASSERT_NE(s, nullptr) << r.x << "," << r.y;
    EXPECT_EQ(s->w, kW);
    EXPECT_EQ(s->h, kH);
    EXPECT_EQ(pixelsOf(s), whole) << "patch " << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
    SDL_FreeSurface(s);
    // the base itself loads as it is
    SDL_Surface* b = loadPicture(dir.str(), "chara/base", patches);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pixelsOf(b), base);
    SDL_FreeSurface(b);
  }
}

TEST(PicturePatches, APatchOverAPartOfItsBaseLoadsAsThatPartChanged) {
  // the part (2, 1, 6, 5) of the base, with the rectangle (3, 2, 2, 2) of it changed
  test::TempDir dir;
  const SDL_Rect part{2, 1, 6, 5}, r{3, 2, 2, 2};
  const auto base = basePixels();
  const auto whole = changed(base, {part.x + r.x, part.y + r.y, r.w, r.h});
  savePng(base, kW, kH, kW, dir.str() + "/base.png");
  savePng(cut(whole, {part.x + r.x, part.y + r.y, r.w, r.h}), r.w, r.h, r.w,
          dir.str() + "/blink.png");
  writeTable(dir,
             R"({"patches": {"blink": {"base": "base", "x": 3, "y": 2, "from": [2, 1, 6, 5]}}})");
  SDL_Surface* s = loadPicture(dir.str(), "blink", PicturePatches::load(dir.str()));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, part.w);
  EXPECT_EQ(s->h, part.h);
  EXPECT_EQ(pixelsOf(s), cut(whole, part));
  SDL_FreeSurface(s);
}

// A picture that differs from its base in places far apart, stored as a patch in pieces:
// the rectangles one under the other in the patch's file (with rows between them that
// belong to none, filled with other pixels), each put where it goes.
TEST(PicturePatches, APatchInPiecesLoadsAsTheWholePicture) {
  struct Piece {
    SDL_Rect r;
    int row;  // where it starts in the patch's file
  };
  const std::vector<std::vector<Piece>> cases = {
      {{{0, 0, 2, 2}, 0}, {{6, 5, 3, 2}, 3}},                     // top left, bottom right corner
      {{{1, 0, 7, 1}, 0}, {{4, 3, 1, 1}, 1}, {{0, 6, 9, 1}, 5}},  // three, a full-width row
      {{{8, 0, 1, 7}, 2}},                                        // one piece, not at row 0
  };
  for (const auto& pieces : cases) {
    test::TempDir dir;
    const auto base = basePixels();
    auto whole = base;
    int fileW = 1, fileH = 1;
    for (const Piece& q : pieces) {
      whole = changed(whole, q.r);
      fileW = std::max(fileW, q.r.w);
      fileH = std::max(fileH, q.row + q.r.h + 1);
    }
    // the file: other pixels everywhere but the pieces' rectangles
    std::vector<uint8_t> file(fileW * fileH * 4, 0x77);
    std::string list;
    for (const Piece& q : pieces) {
      for (int y = 0; y < q.r.h; ++y)
        std::memcpy(&file[((q.row + y) * fileW) * 4], &whole[((q.r.y + y) * kW + q.r.x) * 4],
                    q.r.w * 4);
      list += (list.empty() ? "[" : ", [") + std::to_string(q.r.x) + ", " + std::to_string(q.r.y) +
              ", " + std::to_string(q.r.w) + ", " + std::to_string(q.r.h) + ", " +
              std::to_string(q.row) + "]";
    }
    savePng(base, kW, kH, kW, dir.str() + "/base.png");
    savePng(file, fileW, fileH, fileW, dir.str() + "/look.png");
    writeTable(dir, R"({"patches": {"look": {"base": "base", "pieces": [)" + list + "]}}}");
    SDL_Surface* s = loadPicture(dir.str(), "look", PicturePatches::load(dir.str()));
    ASSERT_NE(s, nullptr) << list;
    EXPECT_EQ(s->w, kW);
    EXPECT_EQ(s->h, kH);
    EXPECT_EQ(pixelsOf(s), whole) << list;
    SDL_FreeSurface(s);
  }
}

// A chain of patches written into `dir`: base -> face (its rectangle r1 changed) -> blink
// (the part of face, with r2 changed); the whole pictures they must load as.
struct FaceChain {
  static constexpr SDL_Rect r1{1, 1, 6, 4}, part{2, 1, 6, 5}, r2{3, 2, 2, 2};
  static constexpr SDL_Rect r2inBase{part.x + r2.x, part.y + r2.y, r2.w, r2.h};
  std::vector<uint8_t> base, face, blink;
  explicit FaceChain(const test::TempDir& dir)
      : base(basePixels()), face(changed(base, r1)), blink(changed(face, r2inBase)) {
    savePng(base, kW, kH, kW, dir.str() + "/base.png");
    savePng(cut(face, r1), r1.w, r1.h, r1.w, dir.str() + "/face.png");
    savePng(cut(blink, r2inBase), r2.w, r2.h, r2.w, dir.str() + "/blink.png");
  }
};

TEST(PicturePatches, APatchOverAPatchLoadsAsTheWholePicture) {
  test::TempDir dir;
  const FaceChain chain(dir);
  const auto& [base, face, blink] = std::tie(chain.base, chain.face, chain.blink);
  const SDL_Rect part = FaceChain::part;
  writeTable(dir, R"({"patches": {"face": {"base": "base", "x": 1, "y": 1},
                      "blink": {"base": "face", "x": 3, "y": 2, "from": [2, 1, 6, 5]}}})");
  const PicturePatches patches = PicturePatches::load(dir.str());
  SDL_Surface* f = loadPicture(dir.str(), "face", patches);
  SDL_Surface* b = loadPicture(dir.str(), "blink", patches);
  ASSERT_NE(f, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(pixelsOf(f), face);
  EXPECT_EQ(pixelsOf(b), cut(blink, part));
  SDL_FreeSurface(f);
  SDL_FreeSurface(b);
}

// With the decoded bases kept, the pictures are the same pixels, in any order, and a base
// read once is not read again: once the base files are gone, the patches over it still
// load, until other bases have taken its place.
TEST(PicturePatches, KeptBasesGiveTheSamePicturesWithoutReadingTheBaseAgain) {
  test::TempDir dir;
  const FaceChain chain(dir);
  const auto& [base, face, blink] = std::tie(chain.base, chain.face, chain.blink);
  const SDL_Rect part = FaceChain::part;
  const auto talk = changed(face, {part.x, part.y + 3, 3, 2});
  savePng(cut(talk, {part.x, part.y + 3, 3, 2}), 3, 2, 3, dir.str() + "/talk.png");
  std::string table = R"({"patches": {"face": {"base": "base", "x": 1, "y": 1},
      "blink": {"base": "face", "x": 3, "y": 2, "from": [2, 1, 6, 5]},
      "talk": {"base": "face", "x": 0, "y": 3, "from": [2, 1, 6, 5]})";
  for (int i = 0; i < 3; ++i) {
    savePng(base, kW, kH, kW, dir.str() + "/other" + std::to_string(i) + ".png");
    savePng(cut(base, {0, 0, 2, 2}), 2, 2, 2, dir.str() + "/over" + std::to_string(i) + ".png");
    table += ", \"over" + std::to_string(i) + "\": {\"base\": \"other" + std::to_string(i) +
             "\", \"x\": 0, \"y\": 0}";
  }
  writeTable(dir, table + "}}");
  const PicturePatches patches = PicturePatches::load(dir.str());
  const std::map<std::string, std::vector<uint8_t>> want = {
      {"face", face}, {"blink", cut(blink, part)}, {"talk", cut(talk, part)}};
  auto load = [&](const std::string& name, DecodedBases& bases) {
    SDL_Surface* s = loadPicture(dir.str(), name, patches, &bases);
    std::vector<uint8_t> px = s ? pixelsOf(s) : std::vector<uint8_t>{};
    if (s) SDL_FreeSurface(s);
    return px;
  };
  for (const std::vector<std::string>& order :
       {std::vector<std::string>{"blink", "talk", "face"}, {"face", "talk", "blink"}}) {
    DecodedBases bases;
    for (const std::string& name : order) EXPECT_EQ(load(name, bases), want.at(name)) << name;
  }
  DecodedBases bases;
  EXPECT_EQ(load("blink", bases), want.at("blink"));
  std::filesystem::remove(dir.path() / "base.png");
  std::filesystem::remove(dir.path() / "face.png");
  EXPECT_EQ(load("talk", bases), want.at("talk")) << "the kept face was read again";
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(load("over" + std::to_string(i), bases).empty());
  EXPECT_TRUE(load("talk", bases).empty()) << "the face was still kept after three other bases";
}

TEST(PicturePatches, APatchThatCannotBeMadeIsAMissingPicture) {
  test::TempDir dir;
  const auto base = basePixels();
  savePng(base, kW, kH, kW, dir.str() + "/base.png");
  savePng(cut(base, {0, 0, 3, 3}), 3, 3, 3, dir.str() + "/face.png");
  struct Case {
    const char* why;
    const char* entry;
  } cases[] = {
      {"beyond the right edge", R"("face": {"base": "base", "x": 7, "y": 0})"},
      {"beyond the bottom edge", R"("face": {"base": "base", "x": 0, "y": 5})"},
      {"no base file", R"("face": {"base": "gone", "x": 0, "y": 0})"},
      {"no patch file", R"("lost": {"base": "base", "x": 0, "y": 0})"},
      {"a part beyond the base",
       R"("face": {"base": "base", "x": 0, "y": 0, "from": [5, 0, 5, 3]})"},
      {"beyond its part", R"("face": {"base": "base", "x": 0, "y": 1, "from": [0, 0, 3, 3]})"},
      {"a piece beyond the base",
       R"("face": {"base": "base", "pieces": [[0, 0, 1, 1, 0], [7, 0, 3, 3, 0]]})"},
      {"a piece below its file's rows", R"("face": {"base": "base", "pieces": [[0, 0, 3, 3, 1]]})"},
      {"a piece wider than its file", R"("face": {"base": "base", "pieces": [[0, 0, 4, 3, 0]]})"},
  };
  for (const Case& c : cases) {
    writeTable(dir, std::string(R"({"patches": {)") + c.entry + "}}");
    const PicturePatches patches = PicturePatches::load(dir.str());
    const std::string name = std::strstr(c.entry, "lost") ? "lost" : "face";
    SDL_Surface* s = loadPicture(dir.str(), name, patches);
    EXPECT_EQ(s, nullptr) << c.why;
    if (s) SDL_FreeSurface(s);
  }
}

TEST(PicturePatches, WithoutATableEveryPictureIsWhole) {
  test::TempDir dir;
  const auto base = basePixels();
  savePng(base, kW, kH, kW, dir.str() + "/face.png");
  const PicturePatches patches = PicturePatches::load(dir.str());
  EXPECT_TRUE(patches.empty());
  SDL_Surface* s = loadPicture(dir.str(), "face", patches);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(pixelsOf(s), base);
  SDL_FreeSurface(s);
}

TEST(PicturePatches, ATableNotAsItShouldBeNamesTheFileAndTheEntry) {
  struct Case {
    const char* json;
    const char* named;  // in the message, besides the file
  } cases[] = {
      {"[1, 2]", "\"patches\""},
      {R"({"patches": {"face": {"x": 0, "y": 0}}})", "'face'"},
      {R"({"patches": {"face": {"base": "b", "x": 1.5, "y": 0}}})", "'face'"},
      {R"({"patches": {"face": {"base": "b", "x": 0, "y": -1}}})", "'face'"},
      {R"({"patches": {"face": {"base": "b", "x": 0, "y": 0, "from": [0, 0, 0, 3]}}})", "'face'"},
      {R"({"patches": {"face": {"base": "b", "x": 0, "y": 0, "from": [0, 0, 3]}}})", "'face'"},
      {R"({"patches": {"face": {"base": "b", "x": 0, "y": 0}, "b": {"base": "face", "x": 0, "y": 0}}})",
       "'b'"},
      {R"({"patches": {"face": {"base": "face", "x": 0, "y": 0}}})", "'face'"},
      {R"({"patches": {"face": {"base": "b", "pieces": []}}})", "'face'"},
      {R"({"patches": {"face": {"base": "b", "pieces": [[0, 0, 2, 2]]}}})", "'face'"},
      {R"({"patches": {"face": {"base": "b", "pieces": [[0, 0, 2, 0, 0]]}}})", "'face'"},
      {R"({"patches": {"face": {"base": "b", "pieces": [[0, -1, 2, 2, 0]]}}})", "'face'"},
      {R"({"patches": {"face": {"base": "b", "pieces": [[0, 0, 2, 2, 0], "top"]}}})", "'face'"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    writeTable(dir, c.json);
    try {
      PicturePatches::load(dir.str());
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const std::runtime_error& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("patches.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.named), std::string::npos) << msg;
    }
  }
}

}  // namespace
}  // namespace pomrin
