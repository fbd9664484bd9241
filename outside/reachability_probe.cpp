/*
 * Turns the outcome of one web view load into the root's adCheck. start() creates the view,
 * subscribes and loads; an event for that view leads to onComplete() or onError(), and both end in
 * cmend(), which clears the state they share.
 */
#include "outside/reachability_probe.h"

#include "engine/stage.h"
#include "outside/link_settings.h"
#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

namespace {
constexpr const char* kError = "onError";
constexpr const char* kComplete = "onComplete";
}  // namespace

ReachabilityProbe::ReachabilityProbe(const ClipInit& init) : Clip(init) {
  script(1, [this] {
    stop();
    start();
  });
  script(2, [this] { stop(); });
}

ReachabilityProbe::~ReachabilityProbe() {
  // Covers a clip destroyed mid-load; after cmend() the id is 0, so the view is not disposed
  // twice.
  if (webView != 0 && web_) web_->dispose(webView);
}

void ReachabilityProbe::start() {
  Game& game = gameOf(*this);
  WebViewService* web = game.services().web;
  if (!web->supported()) return;
  const int view = web->create(kLeft, kTop, kSize, kSize);
  // Leaves the clip on frame 1 with nothing subscribed and adCheck untouched.
  if (view == 0) return;
  webView = view;
  web_ = web;
  game.onServiceEvent(*this, kError, [this](const ServiceEvent& e) {
    if (e.kind == ServiceEventKind::WebError && e.id == webView) onError();
  });
  web->load(view, linkAddress(*this, Link::Probe));
  game.onServiceEvent(*this, kComplete, [this](const ServiceEvent& e) {
    // cmend() resets webView to 0, so an event with id 0 must not count as a match.
    if (e.kind == ServiceEventKind::WebLoadComplete && webView != 0 && e.id == webView)
      onComplete();
  });
}

void ReachabilityProbe::onComplete() {
  rootOf(*this).adCheck = true;
  cmend();
}

void ReachabilityProbe::onError() {
  if (webView == 0) return;  // already done
  rootOf(*this).adCheck = false;
  cmend();
}

void ReachabilityProbe::cmend() {
  Game& game = gameOf(*this);
  game.offServiceEvent(*this, kError);
  game.offServiceEvent(*this, kComplete);
  if (webView != 0 && web_) web_->dispose(webView);
  webView = 0;
  web_ = nullptr;
  gotoAndStop(2);
}

}  // namespace pomrin
