#include "outside/share_button.h"

#include <vector>

#include "engine/stage.h"
#include "outside/link_settings.h"
#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

namespace {
constexpr int kCaptureWidth = 640, kCaptureHeight = 820;
constexpr ServiceEventKind kEnds[] = {
    ServiceEventKind::ShareCompleted, ServiceEventKind::ShareClosed,
    ServiceEventKind::ShareCancelled, ServiceEventKind::ShareFailed};
constexpr const char* kEndKeys[] = {"shareCompleted", "shareClosed", "shareCancelled",
                                    "shareFailed"};
}  // namespace

ShareButton::ShareButton(const ClipInit& init) : Clip(init) {
  script("off", [this] { enterOff(); });
  script("on", [this] { enterOn(); });
}

void ShareButton::enterOff() {
  stop();
  listen(PointerEvent::Press, *this, "press", [this] {
    gameOf(*this).services().audio->playEffect("ClickSE");
    unlisten(PointerEvent::Press, *this, "press");
    twdd();
    gotoAndStop("on");
  });
}

void ShareButton::enterOn() {
  stop();
  listen(PointerEvent::Release, *this, "release", [this] { back(); });
  listen(PointerEvent::RollOut, *this, "rollOut", [this] { back(); });
}

void ShareButton::back() {
  unlisten(PointerEvent::Release, *this, "release");
  unlisten(PointerEvent::RollOut, *this, "rollOut");
  gotoAndStop("off");
}

namespace {

// Hides, for one capture, each visible clip below `n` that a horizontal edge at stage
// height `edge` crosses and that is control-sized (a quarter of the band high at most);
// larger clips crossed by the edge are searched inside.
void hideCutControls(Node& n, double edge, std::vector<Node*>& hidden) {
  for (const auto& c : n.children()) {
    if (!c->visible || c->kind() != NodeKind::Clip) continue;
    const Rect r = c->stageBounds();
    if (r.empty() || !(r.y < edge && r.y + r.h > edge)) continue;
    if (r.h <= kCaptureHeight / 4.0) {
      c->visible = false;
      hidden.push_back(c.get());
    } else {
      hideCutControls(*c, edge, hidden);
    }
  }
}

}  // namespace

void ShareButton::twdd() {
  Game& game = gameOf(*this);
  const Services& sv = game.services();
  if (!sv.share->initialise()) return;
  if (sharing != 0) ended();  // a sheet still counted open is let go first
  for (size_t i = 0; i < std::size(kEnds); ++i) {
    const ServiceEventKind kind = kEnds[i];
    game.onServiceEvent(*this, kEndKeys[i], [this, kind](const ServiceEvent& e) {
      if (e.kind == kind && sharing != 0 && e.id == sharing) ended();
    });
  }
  // The controls the band's lower edge would cut in half (the album's back and share
  // buttons, the viewer's) are left out of the picture.
  Node& alb = rootOf(*this).need("alb");
  std::vector<Node*> hidden;
  hideCutControls(alb, alb.y + kCaptureHeight * alb.scaleY, hidden);  // alb is on the root
  bmd = sv.capture->capture(alb, kCaptureWidth, kCaptureHeight);
  for (Node* n : hidden) n->visible = true;
  const std::string text = game.settings().shareTextWith(linkAddress(*this, Link::AppPage));
  sharing = sv.share->share(text, bmd, text);
  if (sharing == 0) ended();  // the sheet did not open: nothing will report
}

void ShareButton::ended() {
  bmd = Image{};
  sharing = 0;
  Game& game = gameOf(*this);
  for (const char* key : kEndKeys) game.offServiceEvent(*this, key);
}

}  // namespace pomrin
