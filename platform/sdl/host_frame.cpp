/*
 * Fits the stage into an output, works out how many game ticks a clock owes, and draws a frame
 * when a digest of its contents differs from the last one drawn. The painter's preloading, font
 * opening and painting each read the renderer's current size and derive the same letterbox, so
 * what is prepared ahead has the scale that painting uses. Pacing shares no state with painting.
 */
#include "platform/sdl/host_frame.h"

#include <algorithm>

namespace pomrin {

SDL_Rect Letterbox::pixels() const {
  return SDL_Rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                  static_cast<int>(h)};
}

Point Letterbox::toStage(double outX, double outY) const {
  return Point{(outX - x) * 640.0 / w, (outY - y) * 960.0 / h};
}

// The smaller ratio wins, so the stage touches two opposite edges: 1000 x 960 without insets gives
// k = 1, w = 640 and x = 180. The floor of 1.0 keeps k above zero when the insets eat the whole
// output, so toStage never divides by zero.
Letterbox letterbox(double outW, double outH, const Insets& safe) {
  const double aw = std::max(1.0, outW - safe.left - safe.right);
  const double ah = std::max(1.0, outH - safe.top - safe.bottom);
  const double k = std::min(aw / 640.0, ah / 960.0);
  const double w = 640 * k, h = 960 * k;
  return Letterbox{safe.left + (aw - w) / 2, safe.top + (ah - h) / 2, w, h};
}

int TickPacer::due(double nowMs) {
  int steps = 0;
  while (nowMs >= next_ && steps < kMaxCatchUp) {
    next_ += tickMs_;
    ++steps;
  }
  // Still due here means the limit ended the loop, and the backlog is dropped. With 10 ms ticks,
  // next_ = 0 and nowMs = 100, four steps reach 40, then next_ becomes 110.
  if (nowMs >= next_) next_ = nowMs + tickMs_;
  return steps;
}

double TickPacer::msUntilNext(double nowMs) const {
  return std::clamp(next_ - nowMs, 0.0, tickMs_);
}

bool FramePainter::loadNextPicture(const Node& root, double budgetMs) {
  int pw, ph;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  stageRenderer_.collect(root);
  const SDL_Rect whole{0, 0, pw, ph};  // as paint shows it, so that the same margins are read
  stageRenderer_.setVisibleOutput(&whole);
  return stageRenderer_.loadNextPicture(letterbox(pw, ph, safe_).pixels(), budgetMs);
}

bool FramePainter::prepareNotes() {
  if (!ads_) return false;
  int pw, ph;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  return stageRenderer_.openNoteFont(letterbox(pw, ph, safe_).pixels());
}

bool FramePainter::paint(const Node& root, bool force) {
  int pw, ph;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  const SDL_Rect vp = letterbox(pw, ph, safe_).pixels();
  const bool banner = ads_ && ads_->bannerUp();
  const bool fullScreen = ads_ && ads_->showing();
  uint64_t digest = stageRenderer_.collect(root);
  const int adShown = fullScreen ? 1 + static_cast<int>(ads_->showingKind()) : 0;
  // The 1 + in adShown keeps an ad kind of value 0 distinct from no ad.
  for (int v : {pw, ph, banner ? 1 : 0, adShown, vp.x, vp.y}) digest = digest * 31 + v;
  // drawn_ lets the first frame through even if its digest equals the initial shown_.
  if (drawn_ && !force && digest == shown_) return false;
  drawn_ = true;
  shown_ = digest;
  SDL_SetRenderDrawColor(renderer_, 0x2b, 0x24, 0x22, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect whole{0, 0, pw, ph};
  stageRenderer_.setVisibleOutput(&whole);
  stageRenderer_.drawCollected(vp);
  if (banner) {
    stageRenderer_.drawNote(notes_.banner, Rect{0, 880, 640, 80}, SDL_Color{90, 90, 110, 220}, vp);
  }
  if (fullScreen) {
    stageRenderer_.drawNote(
        ads_->showingKind() == AdKind::Rewarded ? notes_.video : notes_.fullScreen,
        Rect{0, 0, 640, 960}, SDL_Color{40, 40, 60, 235}, vp);
  }
  SDL_RenderPresent(renderer_);
  ++presented_;
  return true;
}

}  // namespace pomrin
