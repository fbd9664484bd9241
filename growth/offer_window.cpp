/*
 * Runs the rewarded offer of the growth screen: frame 1 loads a video, frame 2 offers it, and an
 * earned reward starts the fever intro in `box`. Service reports set `jflag` (loaded) and `flag`
 * (rewarded), while a per-tick update combines `jflag` with the saved cool-down start to decide
 * what the window shows. The window owns the ad behind `ad`, which lives until the next entry to
 * frame 1 or the destructor.
 */
#include "growth/offer_window.h"

#include <cmath>

#include "engine/saturate.h"
#include "engine/stage.h"
#include "growth/growth_screen.h"
#include "outside/link_settings.h"
#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

// 125 gives m = 2 and r = 5, so the text is " 02:05 "; 6000 gives " 100:00 ".
std::string TimeGetTimeString(int s) {
  const int m = s / 60;
  const int r = s - 60 * m;
  std::string text = " ";
  if (m < 10) text += "0";
  text += std::to_string(m) + ":";
  if (r < 10) text += "0";
  text += std::to_string(r) + " ";
  return text;
}

OfferWindow::OfferWindow(const ClipInit& init) : Clip(init) {
  script(1, [this] { closed(); });
  script(2, [this] { open(); });
}

OfferWindow::~OfferWindow() {
  if (ad == 0) return;
  gameOf(*this).services().ads->destroy(ad);
}

GrowthScreen* OfferWindow::parentObject() const { return dynamic_cast<GrowthScreen*>(parent()); }

void OfferWindow::closed() {
  stop();
  jflag = false;
  Game& game = gameOf(*this);
  AdService* ads = game.services().ads;
  if (ads->rewardedSupported())
    adUnitId = game.settings().rewardedUnit.forImplementation(ads->implementation());
  // Frame 1 is entered again after an offer, so the previous ad is destroyed before its id is
  // overwritten and lost.
  if (ad != 0) ads->destroy(ad);
  ad = ads->create(AdKind::Rewarded, adUnitId);
  if (ad == 0) return;
  ads->load(ad);
  // This subscription outlives the move to frame 2, so a video that finishes loading while the
  // window is open is noticed by the next update.
  game.onServiceEvent(*this, "loaded", [this](const ServiceEvent& e) {
    if (e.id != ad || e.kind != ServiceEventKind::AdLoaded) return;
    jflag = gameOf(*this).services().ads->isLoaded(ad);
  });
}

void OfferWindow::open() {
  stop();
  tc = 900;
  flag = false;
  stage().onTick(*this, "update", [this] { update(); });
  gameOf(*this).onServiceEvent(*this, "reward", [this](const ServiceEvent& e) {
    if (e.id != ad) return;
    // The reward only marks `flag`; the boost waits for the dismissal report, which reads it.
    if (e.kind == ServiceEventKind::RewardEarned) flag = true;
    if (e.kind == ServiceEventKind::AdDismissed) onAdEvent(0);
  });
  need("cmwind_btn").listen(PointerEvent::Click, *this, "Click_cmw", [this] {
    // `reSet` drops the "loaded" subscription, so it must run before the move to frame 1, which
    // makes a new one.
    reSet();
    if (GrowthScreen* g = parentObject()) g->bton();
    gotoAndStop(1);
  });
}

void OfferWindow::setMovepLive(bool live) {
  Node& movep = need("movep");
  movep.alpha = live ? 1.0 : 0.3;
  if (live) {
    movep.listen(PointerEvent::Release, *this, "watch", [this] { watch(); });
  } else {
    movep.unlisten(PointerEvent::Release, *this, "watch");
  }
}

void OfferWindow::update() {
  Clip* ttc = ttc_.get(*this);
  if (!jflag) {
    setMovepLive(false);
    if (ttc) ttc->gotoAndStop(2);
    return;
  }
  Game& game = gameOf(*this);
  SaveRecord& so = game.openSave(game.config().appId);
  const double now = secondsOf(stage().wallClockMs());
  double e = now - so.getTime(key::ct);
  if (e < 0) {
    // The cool-down's start lies ahead of the clock (the clock went back, or a record
    // edited by hand): it starts again from now, so it ends within one cool-down.
    so.setTime(key::ct, now);
    so.flush();
    e = 0;
  }
  // With tc = 900, 200 elapsed seconds leave 700, shown as " 11:40 "; exactly 900 still counts as
  // cooling down and shows " 00:00 ".
  if (e <= tc) {
    if (ttc) ttc->gotoAndStop(1);
    setMovepLive(false);
    ctime = tc - clampToInt(e);
    str = TimeGetTimeString(ctime);
    if (TextField* t = ttc ? timcount_.get(*ttc) : nullptr) t->setText(str);
  } else {
    setMovepLive(true);
    if (ttc) ttc->gotoAndStop(3);
  }
}

void OfferWindow::watch() {
  // Frame 2 of `adMc` takes the banner down before the video appears; `reSet` puts it back.
  rootOf(*this).need<Clip>("adMc").gotoAndStop(2);
  gameOf(*this).services().ads->show(ad);
}

void OfferWindow::onAdEvent(int) {
  // The video's view was closed: a boost only when the reward was earned.
  if (!flag) return;
  rootOf(*this).need<Clip>("bgmc3").gotoAndStop(2);
  if (GrowthScreen* g = parentObject()) g->need<Clip>("box").gotoAndPlay(2);
  reSet();
  gotoAndStop(1);
}

void OfferWindow::reSet() {
  rootOf(*this).need<Clip>("adMc").gotoAndStop(1);
  need("movep").unlisten(PointerEvent::Release, *this, "watch");
  need("cmwind_btn").unlisten(PointerEvent::Click, *this, "Click_cmw");
  gameOf(*this).offServiceEvent(*this, "reward");
  gameOf(*this).offServiceEvent(*this, "loaded");
  stage().offTick(*this, "update");
}

SystemPicture::SystemPicture(const ClipInit& init) : Clip(init) {
  // Plays from frame 1 to frame 2 and stops there on iOS; elsewhere goes on to frame 3.
  script(2, [this] {
    if (isIosDevice(gameOf(*this).services().device->manufacturer())) stop();
  });
  script(3, [this] { stop(); });
}

FeverIntro::FeverIntro(const ClipInit& init) : Clip(init) {
  script(1, [this] { stop(); });
  // The boost is applied when the intro ends, and the return to frame 1 leaves the clip ready for
  // the next one.
  script(55, [this] {
    stop();
    if (auto* g = dynamic_cast<GrowthScreen*>(parent())) g->fever();
    gotoAndStop(1);
  });
}

}  // namespace pomrin
