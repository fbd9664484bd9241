/*
 * Carries one full-screen ad attempt from request to end. Frame 2 creates and loads the ad, the
 * loaded report pauses the music and shows it, and an error, a failure to show or a dismissal
 * leads to `reSet`, which returns the clip to rest. `interstitial` ties the service's reports to
 * the current attempt.
 */
#include "outside/interstitial_clip.h"

#include "engine/stage.h"
#include "settings/music_players.h"
#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

namespace {
constexpr const char* kLoaded = "loadedHandler";
constexpr const char* kError = "errorHandler";
constexpr const char* kFailedToShow = "failedToShowHandler";
constexpr const char* kDismissed = "dismissedHandler";
}  // namespace

InterstitialClip::InterstitialClip(const ClipInit& init) : Clip(init) {
  script(1, [this] {
    stop();
    rootOf(*this).cmw = false;
  });
  script(2, [this] {
    stop();
    request();
  });
}

void InterstitialClip::clearWaiting() { need<Clip>("cmm").gotoAndStop(2); }

void InterstitialClip::request() {
  MainTimeline& root = rootOf(*this);
  if (!root.adCheck) clearWaiting();
  root.cmw = true;
  Game& game = gameOf(*this);
  AdService* ads = game.services().ads;
  interstitial = 0;
  if (ads->supported()) {
    adUnitId = game.settings().interstitialUnit.forImplementation(ads->implementation());
    interstitial = ads->create(AdKind::Interstitial, adUnitId);
  }
  if (interstitial == 0) {
    // No ad can be made here: nothing will report, so the attempt ends now.
    reSet();
    return;
  }
  ads->load(interstitial);
  // Reports come between ticks, never during load(): subscribing after it is in time.
  auto mine = [this](ServiceEventKind kind, std::function<void()> fn) {
    return [this, kind, fn = std::move(fn)](const ServiceEvent& e) {
      if (e.kind == kind && interstitial != 0 && e.id == interstitial) fn();
    };
  };
  game.onServiceEvent(*this, kLoaded,
                      mine(ServiceEventKind::AdLoaded, [this] { loadedHandler(); }));
  game.onServiceEvent(*this, kError, mine(ServiceEventKind::AdLoadError, [this] { reSet(); }));
  game.onServiceEvent(*this, kFailedToShow,
                      mine(ServiceEventKind::AdFailedToShow, [this] { reSet(); }));
  game.onServiceEvent(*this, kDismissed, mine(ServiceEventKind::AdDismissed, [this] { reSet(); }));
}

void InterstitialClip::loadedHandler() {
  AdService* ads = gameOf(*this).services().ads;
  if (!ads->isLoaded(interstitial)) return;  // the attempt stays open
  rootOf(*this).need<MainMusicPlayer>("bgmc").Pause();
  ads->show(interstitial);
}

void InterstitialClip::unsubscribe() {
  Game& game = gameOf(*this);
  for (const char* key : {kLoaded, kError, kFailedToShow, kDismissed})
    game.offServiceEvent(*this, key);
}

void InterstitialClip::reSet() {
  // `cmm` exists on frame 2 alone, so it is cleared before the move to frame 1 at the end.
  clearWaiting();
  unsubscribe();
  interstitial = 0;
  MainTimeline& root = rootOf(*this);
  // Attempts that end before the ad is shown pass here too, without a `Pause` before them.
  root.need<MainMusicPlayer>("bgmc").unPause();
  root.need<Clip>("adMc").gotoAndStop(1);
  gotoAndStop(1);
}

}  // namespace pomrin
