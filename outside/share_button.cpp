#include "outside/share_button.h"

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

std::string ShareButton::shareText(const std::string& appPage) {
  return "ボーイッシュな女の子を可愛らしく成長させよう！アプリ「育成！ポムリン２」→ " + appPage +
         " #ポムリン２";
}

void ShareButton::enterOff() {
  stop();
  listen(PointerEvent::Press, *this, "press", [this] {
    if (AudioService* a = gameOf(*this).services().audio) a->playEffect("ClickSE");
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

void ShareButton::twdd() {
  Game& game = gameOf(*this);
  const Services& sv = game.services();
  if (!sv.share || !sv.share->initialise()) return;
  if (sharing != 0) ended();  // a sheet still counted open is let go first
  for (size_t i = 0; i < std::size(kEnds); ++i) {
    const ServiceEventKind kind = kEnds[i];
    game.onServiceEvent(*this, kEndKeys[i], [this, kind](const ServiceEvent& e) {
      if (e.kind == kind && sharing != 0 && e.id == sharing) ended();
    });
  }
  Node* alb = rootOf(*this).child("alb");
  if (alb && sv.capture) bmd = sv.capture->capture(*alb, kCaptureWidth, kCaptureHeight);
  const std::string text = shareText(linkAddress(*this, Link::AppPage));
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
