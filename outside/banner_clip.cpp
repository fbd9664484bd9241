/*
 * Ties one banner view to the clip's two frames: entering frame 1 creates, loads and shows it,
 * entering frame 2 destroys it. `_adView` is the shared state, and 0 makes a take-down do nothing.
 */
#include "outside/banner_clip.h"

#include "engine/stage.h"
#include "shell/game.h"

namespace pomrin {

namespace {
constexpr const char* kErrorKey = "bannerError";
constexpr double kStageWidth = 640;
}  // namespace

BannerClip::BannerClip(const ClipInit& init) : Clip(init) {
  script(1, [this] {
    stop();
    putUp();
  });
  script(2, [this] {
    stop();
    takeDown();
  });
}

double BannerClip::slotWidth() const {
  const Rect r = stageBounds();
  return r.w > 0 ? r.w : kStageWidth;
}

void BannerClip::putUp() {
  Game& game = gameOf(*this);
  AdService* ads = game.services().ads;
  if (!ads->supported()) return;
  adUnitId = game.settings().bannerUnit.forImplementation(ads->implementation());
  const int view = ads->create(AdKind::Banner, adUnitId);
  if (view == 0) return;
  _adView = view;
  ads->setBannerSize(view, slotWidth(), "portrait");
  ads->load(view);
  ads->show(view);  // centred at the bottom of the screen
  game.onServiceEvent(*this, kErrorKey, [this](const ServiceEvent& e) {
    // A banner error destroys the view while the clip stays on frame 1; the later move to frame 2
    // then finds 0 and returns. Reports about other ads fail the id comparison.
    if (e.kind == ServiceEventKind::BannerError && e.id != 0 && e.id == _adView) takeDown();
  });
}

void BannerClip::takeDown() {
  if (_adView == 0) return;
  Game& game = gameOf(*this);
  game.offServiceEvent(*this, kErrorKey);
  game.services().ads->destroy(_adView);
  _adView = 0;
}

}  // namespace pomrin
