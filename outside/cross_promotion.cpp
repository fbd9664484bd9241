#include "outside/cross_promotion.h"

#include "engine/stage.h"
#include "growth/growth_screen.h"
#include "outside/link_settings.h"
#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

namespace {
constexpr const char* kError = "onError9";
constexpr const char* kComplete = "onComplete9";
constexpr const char* kNavigation = "update9";
constexpr const char* kClose = "Click_cmw";
constexpr int kOpenFrame = 3;
}  // namespace

CrossPromotion::CrossPromotion(const ClipInit& init) : Clip(init) {
  script(1, [this] {
    stop();
    MainTimeline& root = rootOf(*this);
    root.cmw = false;
    if (root.opf) {
      root.opf = false;
      gotoAndPlay(2);  // frame 2 leads on to frame 3
    }
  });
  script(kOpenFrame, [this] {
    stop();
    open();
  });
}

CrossPromotion::~CrossPromotion() {
  // A window discarded while open (its screen left some other way) takes its view along.
  if (webView != 0 && web_) web_->dispose(webView);
}

void CrossPromotion::showGrowthControls(bool shown) {
  // The window shares the growth screen's frames of the root clip.
  auto& game = rootOf(*this).need<GrowthScreen>("game");
  if (shown)
    game.bton();
  else
    game.btoff();
}

void CrossPromotion::open() {
  rootOf(*this).cmw = true;
  showGrowthControls(false);
  Game& game = gameOf(*this);
  WebViewService* web = game.services().web;
  if (web->supported()) {
    const int view = web->create(kLeft, kTop, kWidth, kHeight);
    if (view != 0) {
      webView = view;
      web_ = web;
      game.onServiceEvent(*this, kError, [this](const ServiceEvent& e) {
        if (e.kind == ServiceEventKind::WebError && webView != 0 && e.id == webView) onError9();
      });
      web->load(view, linkAddress(*this, Link::Promotion));
      game.onServiceEvent(*this, kComplete, [this](const ServiceEvent& e) {
        if (e.kind == ServiceEventKind::WebLoadComplete && webView != 0 && e.id == webView)
          onComplete9();
      });
    }
  }
  need("cmwind_btn").listen(PointerEvent::Click, *this, kClose, [this] { Click_cmw(); });
}

void CrossPromotion::onComplete9() {
  if (webView == 0 || !web_) return;
  web_->interceptNavigations(webView);
  gameOf(*this).onServiceEvent(*this, kNavigation, [this](const ServiceEvent& e) {
    if (e.kind == ServiceEventKind::WebNavigation && webView != 0 && e.id == webView)
      update9(e.address);
  });
}

void CrossPromotion::update9(const std::string& address) {
  Game& game = gameOf(*this);
  // The page is outside our hands: only the addresses the settings allow reach the system.
  if (!pageAddressAllowed(linkSettingsOf(game.config().assetsDir), address)) return;
  game.services().links->open(address);
}

void CrossPromotion::onError9() {
  showGrowthControls(true);
  Reset();
}

void CrossPromotion::Click_cmw() {
  removeWebView();
  disarmClose();
  showGrowthControls(true);
  gotoAndStop(1);
}

void CrossPromotion::Reset() {
  removeWebView();
  disarmClose();
  gotoAndStop(1);
}

void CrossPromotion::removeWebView() {
  Game& game = gameOf(*this);
  for (const char* key : {kError, kComplete, kNavigation}) game.offServiceEvent(*this, key);
  if (webView != 0 && web_) web_->dispose(webView);
  webView = 0;
  web_ = nullptr;
}

void CrossPromotion::disarmClose() {
  // The close button is placed on the open frame only; a reset reaches a window that may
  // never have opened.
  if (currentFrame() == kOpenFrame) need("cmwind_btn").unlisten(PointerEvent::Click, *this, kClose);
}

}  // namespace pomrin
