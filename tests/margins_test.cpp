// The screen around the stage: placements marked beyondStage (the backdrops' margins) are
// drawn over the whole visible output, everything else stays cut at the stage's edge, and a
// shape over the whole stage (a window's dim) dims the margins too. Every screen of the
// game, in a window taller and one wider than the stage, runs its own backdrop on across
// the stage's edges, and a scene's opening wipe covers the margins as it covers the stage.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/scenario_runner.h"
#include "engine/stage.h"
#include "platform/sdl/host_frame.h"
#include "platform/sdl/stage_renderer.h"
#include "shell/main_timeline.h"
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

// A margin that falls wholly off the screen (a side margin on a screen no wider than the
// stage) is never loaded, so the browser build can leave the side margins out until the
// screen is wide. A picture whose file is not there yet is drawn as nothing and looked for
// again once new files may be there (a pack arrived), then drawn.
TEST(Margins, AMarginOffTheScreenIsNotLoadedAndOneThatArrivesLaterIsDrawn) {
  SymbolLibrary lib;
  lib.addPicture("margin/side", PictureInfo{100, 100, 0, 0});
  lib.addPicture("margin/top", PictureInfo{100, 100, 0, 0});
  lib.loadLayoutText(
      R"({"symbols": {"root": {"frames": 1, "children": [
    {"picture": "margin/side", "x": -200, "y": 100, "beyondStage": true},
    {"picture": "margin/top", "x": 100, "y": -150, "beyondStage": true}]}}})",
      "margins.json");
  lib.validate();
  ClipClasses none;
  lib.useClasses(none);
  Stage stage(lib, 30, 1);
  Clip& root = stage.createRoot("root");
  test::TempDir art;
  std::filesystem::create_directories(art.path() / "margin");
  auto save = [&](const char* name, Uint32 rgb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, rgb >> 16, (rgb >> 8) & 255, rgb & 255, 255));
    ASSERT_EQ(
        IMG_SavePNG(s, (art.path() / "margin" / (std::string(name) + ".png")).string().c_str()), 0);
    SDL_FreeSurface(s);
  };
  // A tall screen (the stage at 1:1, 120 pixels above and below it) shows the top margin
  // only; a wide one (200 pixels left and right of it) the side margin only.
  struct Screen {
    const char* what;
    SDL_Rect out, vp;
    SDL_Point shown;  // a pixel of the margin the screen shows
    std::array<int, 3> colour;
  };
  const Screen screens[] = {
      {"tall", {0, 0, 640, 1200}, {0, 120, 640, 960}, {150, 20}, {255, 0, 0}},
      {"wide", {0, 0, 1040, 960}, {200, 0, 640, 960}, {50, 150}, {0, 255, 0}},
  };
  for (const Screen& sc : screens) {
    SCOPED_TRACE(sc.what);
    std::filesystem::remove_all(art.path() / "margin");
    std::filesystem::create_directories(art.path() / "margin");
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, sc.out.w, sc.out.h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    auto shown = [&] {
      const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) +
                         sc.shown.y * surface->pitch + sc.shown.x * 4;
      return std::array<int, 3>{p[0], p[1], p[2]};
    };
    StageRenderer sr(renderer, art.str(), FontFiles{});
    sr.setVisibleOutput(&sc.out);
    auto draw = [&] {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      sr.draw(root, sc.vp);
      SDL_RenderPresent(renderer);
    };
    draw();
    EXPECT_EQ(sr.missingPictures(), 1) << "only the margin on the screen is asked for";
    save("top", 0xff0000);
    save("side", 0x00ff00);
    draw();
    EXPECT_EQ(shown(), (std::array<int, 3>{0, 0, 0})) << "not looked for at every frame";
    EXPECT_TRUE(sr.lookAgainForMissing());
    draw();
    EXPECT_EQ(sr.missingPictures(), 0);
    EXPECT_EQ(shown(), sc.colour);
    EXPECT_FALSE(sr.lookAgainForMissing()) << "nothing is missing now";
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}

// The desktop window's frame of the real game, drawn as the window draws it (FramePainter)
// into an output of w x h pixels.
class WindowShot {
 public:
  WindowShot(int w, int h)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)),
        stage_(renderer_, build::kBuiltArtDir, FontFiles{}),
        painter_(renderer_, stage_, nullptr, {}) {}
  ~WindowShot() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void paint(const Node& root) { painter_.paint(root, true); }
  std::array<int, 3> at(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  void save(const std::string& file) const { SDL_SaveBMP(surface_, file.c_str()); }
  int w() const { return surface_->w; }
  int h() const { return surface_->h; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  StageRenderer stage_;
  FramePainter painter_;
};

// How far the colours 3 pixels outside a stage edge are from those 2 pixels inside it, on
// average along the edge (0..255): small where the margin runs the backdrop on, large where
// it shows another place. Edge: 0 top, 1 bottom, 2 left, 3 right; the stage is at sx, sy.
double seam(const WindowShot& shot, int edge, int sx, int sy) {
  double sum = 0;
  int n = 0;
  const bool across = edge < 2;  // along a horizontal edge
  for (int t = 8; t < (across ? 640 : 960) - 8; ++t) {
    int ox, oy, ix, iy;
    if (across) {
      ox = ix = sx + t;
      oy = edge == 0 ? sy - 3 : sy + 960 + 2;
      iy = edge == 0 ? sy + 2 : sy + 960 - 3;
    } else {
      oy = iy = sy + t;
      ox = edge == 2 ? sx - 3 : sx + 640 + 2;
      ix = edge == 2 ? sx + 2 : sx + 640 - 3;
    }
    const auto a = shot.at(ox, oy), b = shot.at(ix, iy);
    sum += (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) / 3.0;
    ++n;
  }
  return sum / n;
}

TEST(Margins, EveryScreenRunsItsOwnBackdropOnAcrossTheStageEdgesInATallAndAWideWindow) {
  struct Row {
    const char* screen;
    int frame = 0;  // 0: as the screen shows itself once its opening has passed
    // How far the colours across an edge may differ (another place's margin differs by 10
    // and more); the stadium's crowd is seated right at the side edges in random colours.
    double tolerance = 8;
    const char* clip = nullptr;  // the clip moved to that frame (default: the screen's own)
  };
  // The story scenes, the epilogue, the endings (their place, then their still), the
  // menus, the opening and the growth screen (its room, then its level-up).
  const Row rows[] = {
      {"op", 0},
      {"game", 0},
      {"def", 0},
      {"cu1", 0},
      {"pa1", 0},
      {"co1", 0},
      {"cu2", 0},
      {"pa2", 0},
      {"co2", 0},
      {"cu3", 0},
      {"pa3", 0},
      {"co3", 0},
      {"cu4", 0},
      {"pa4", 0, 10},
      {"co4", 0},
      {"cu5", 0},
      {"pa5", 0},
      {"co5", 0},
      {"end1", 0},
      {"end2", 0},
      {"end3", 0},
      {"end4", 0},
      {"end5", 0},
      {"end6", 0},
      {"end7", 0},
      {"end8", 0},
      {"end9", 0},
      {"end1", 9},
      {"end4", 10},
      {"end8", 13},
      {"album", 0},
      {"setup", 0},
      {"ending", 0},
      {"ending2", 0},
      {"game", 2, 8, "game/bg"},  // the level-up's burst
  };
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  test::ok(runner, "set ft true");
  test::ok(runner, "tick 20");
  WindowShot tall(640, 1440), wide(2560, 960);  // the stage at 1:1, margins of 240 / 960
  for (const Row& row : rows) {
    const std::string what =
        std::string(row.screen) + (row.frame ? " frame " + std::to_string(row.frame) : "");
    SCOPED_TRACE(what);
    test::mainOf(runner).gotoScreen(row.screen);
    test::ok(runner, "tick 61");  // past the opening's lid and the scenes' wipes
    ASSERT_EQ(test::screenOf(runner), row.screen);
    if (row.frame) {
      auto* screen = dynamic_cast<Clip*>(row.clip ? runner.find(row.clip)
                                                  : runner.stage().rootClip()->child(row.screen));
      ASSERT_NE(screen, nullptr);
      screen->gotoAndStop(row.frame);
    }
    tall.paint(*runner.stage().rootClip());
    wide.paint(*runner.stage().rootClip());
    const double seams[] = {seam(tall, 0, 0, 240), seam(tall, 1, 0, 240), seam(wide, 2, 960, 0),
                            seam(wide, 3, 960, 0)};
    const char* edges[] = {"top", "bottom", "left", "right"};
    for (int e = 0; e < 4; ++e) {
      EXPECT_LE(seams[e], row.tolerance) << edges[e] << " edge";
    }
    // POMRIN_MARGIN_SHOTS=DIR keeps the frames to look at, with a phone's, a phone on its
    // side and a tablet's shape besides.
    if (const char* shots = std::getenv("POMRIN_MARGIN_SHOTS")) {
      const std::string base = std::string(shots) + "/" + row.screen +
                               (row.frame ? "-frame" + std::to_string(row.frame) : "");
      tall.save(base + "-tall.bmp");
      wide.save(base + "-wide.bmp");
      for (auto [w, h] : {std::pair{390, 844}, {844, 390}, {1024, 1366}}) {
        WindowShot shot(w, h);
        shot.paint(*runner.stage().rootClip());
        shot.save(base + "-" + std::to_string(w) + "x" + std::to_string(h) + ".bmp");
      }
    }
    // Nothing of the window is left to its own background colour.
    for (const WindowShot* shot : {&tall, &wide})
      for (auto [x, y] : {std::pair{4, 4}, {shot->w() - 4, shot->h() - 4}, {4, shot->h() / 2}})
        EXPECT_NE(shot->at(x, y), (std::array<int, 3>{0x2b, 0x24, 0x22})) << x << "," << y;
  }
}

// The wipe that opens a story scene and an ending: while its curtain of circles is closed
// over the stage, it is closed over the margins too. A curtain cut at the stage's edge leaves
// a box of circles in the middle of the new place; the curtain run on matches across the
// edges and covers the far margin with its own cream and circles, not the place.
TEST(Margins, ASceneOpeningWipeCoversTheMarginsAsItCoversTheStage) {
  struct Row {
    const char* screen;
    int ticks;  // from the move to the screen to a tick with the curtain closed
  };
  const Row rows[] = {{"cu3", 6}, {"end4", 13}};
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  test::ok(runner, "set ft true");
  test::ok(runner, "tick 20");
  WindowShot wide(2560, 960), after(2560, 960);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.screen);
    test::mainOf(runner).gotoScreen(row.screen);
    test::ok(runner, "tick " + std::to_string(row.ticks));
    ASSERT_EQ(test::screenOf(runner), row.screen);
    wide.paint(*runner.stage().rootClip());
    if (const char* shots = std::getenv("POMRIN_MARGIN_SHOTS"))
      wide.save(std::string(shots) + "/" + row.screen + "-wipe-wide.bmp");
    test::ok(runner, "tick 61");
    after.paint(*runner.stage().rootClip());
    EXPECT_LE(seam(wide, 2, 960, 0), 8) << "left edge";
    EXPECT_LE(seam(wide, 3, 960, 0), 8) << "right edge";
    // Far out in the margins the closed curtain shows, and the place once it has opened.
    int covered = 0, samples = 0;
    for (int x0 : {40, 1860}) {  // the left margin's far part and the right's
      for (int x = x0; x < x0 + 660; x += 97) {
        for (int y = 40; y < 960; y += 113) {
          ++samples;
          if (wide.at(x, y) != after.at(x, y)) ++covered;
        }
      }
    }
    EXPECT_GE(covered, samples * 9 / 10)
        << covered << " of " << samples << " margin points covered";
  }
}

}  // namespace
}  // namespace pomrin
