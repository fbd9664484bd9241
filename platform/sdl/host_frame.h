#pragma once
// [SECTION] What every windowed host shares (the desktop window and the browser's canvas):
//   Letterbox     - the 640 x 960 stage as large as fits an output's safe area, centred;
//                   the screen's backdrops run on around it
//   TickPacer     - which ticks fall due on a host's clock, with a bounded catch-up
//   FramePainter  - draws the stage letterboxed, and where a phone shows the ad network's
//                   views, only when what it shows changed
// A host's frame: its events, then `TickPacer::due` ticks of Game::step, then
// `FramePainter::paint`.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <utility>

#include "engine/geometry.h"
#include "platform/sdl/stage_renderer.h"
#include "platform/simulated_services.h"

namespace pomrin {

// The stage's rectangle in an output of w x h (pixels or page units).
struct Letterbox {
  double x = 0, y = 0, w = 640, h = 960;
  // Output units per stage unit.
  double scale() const { return w / 640.0; }
  // The rectangle in whole pixels, as a renderer's viewport.
  SDL_Rect pixels() const;
  // A point of the output (same units) as a stage point.
  Point toStage(double outX, double outY) const;
};
// The screen's safe-area insets (notch, home bar), in the output's units.
struct Insets {
  double top = 0, right = 0, bottom = 0, left = 0;
  bool operator==(const Insets&) const = default;
};
// The stage as large as fits inside the safe area of an output of outW x outH, centred
// there.
Letterbox letterbox(double outW, double outH, const Insets& safe = {});

// Counts the ticks due on a host clock in ms. After a stall (a slow frame, a hidden page)
// it runs at most kMaxCatchUp ticks at once and then goes on from now, so that the game
// slows down instead of racing to catch up.
class TickPacer {
 public:
  static constexpr int kMaxCatchUp = 4;
  TickPacer(int tickRate, double nowMs) : tickMs_(1000.0 / tickRate), next_(nowMs) {}
  // The ticks to run at nowMs: 0 before the next one is due, at most kMaxCatchUp.
  int due(double nowMs);
  // Ms until the next tick is due (0 when one is due now), at most one tick.
  double msUntilNext(double nowMs) const;
  // The next tick falls due at nowMs (coming back from the background).
  void restart(double nowMs) { next_ = nowMs; }

 private:
  double tickMs_;
  double next_;
};

// Draws the stage into the renderer's whole output: the stage letterboxed inside the safe
// area, the backdrops' margins (placements drawn beyond the stage) around it over the whole
// output, under the notch and the home bar too. Where the simulated ad SDK shows a
// banner or a full-screen ad, a plain labelled panel stands for it. The frame is drawn
// and presented only when what it shows changed (a still screen costs almost nothing),
// or when the host asks for it (a window shown, exposed or resized).
class FramePainter {
 public:
  // The labels of the panels that stand for the ads (the game's UI texts).
  struct AdNotes {
    std::string banner, video, fullScreen;
  };
  // `ads` may be null: no ad panels.
  FramePainter(SDL_Renderer* renderer, StageRenderer& stageRenderer, const SimulatedAds* ads,
               AdNotes notes)
      : renderer_(renderer), stageRenderer_(stageRenderer), ads_(ads), notes_(std::move(notes)) {}
  // Whether a frame was presented.
  bool paint(const Node& root, bool force);
  // Reads for about `budgetMs` the pictures that the next paint of the tree would read (see
  // StageRenderer::loadNextPicture): whether any is left.
  bool loadNextPicture(const Node& root, double budgetMs);
  // Opens the face of the ad panels' texts at the output's scale ahead of the first panel,
  // unless it is open: whether it opened it now.
  bool prepareNotes();
  // The safe-area insets, in output pixels (none until set).
  void setSafeArea(const Insets& px) { safe_ = px; }
  // Frames presented so far.
  int64_t presented() const { return presented_; }

 private:
  SDL_Renderer* renderer_;
  StageRenderer& stageRenderer_;
  const SimulatedAds* ads_;
  AdNotes notes_;
  Insets safe_;
  bool drawn_ = false;
  uint64_t shown_ = 0;
  int64_t presented_ = 0;
};

}  // namespace pomrin
