/*
 * Stands in for the ad SDK, web views and share sheet by writing calls to a log and queueing the
 * reports a real service would send. Reports gather in pending_ and leave only through takeEvents,
 * so a caller never receives one during the call that caused it. Calls that name an ad or view not
 * in the maps do nothing and log nothing. Full-screen ads also need takeEvents as their clock: it
 * brings the time that the automatic reward and dismissal are measured against.
 */
#include "platform/simulated_services.h"

namespace pomrin {

namespace {
const char* kindName(AdKind k) {
  switch (k) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
  }
  return "?";
}
}  // namespace

// [SECTION] Ads

void SimulatedAds::setUp(const std::string& appId) {
  log_.add({{"type", "ads_setup"}, {"app_id", appId}});
}

int SimulatedAds::create(AdKind kind, const std::string& unitId) {
  if (!o_.supported) return 0;
  const int id = next_++;
  ads_[id] = Ad{kind, unitId};
  log_.add({{"type", "ad_create"}, {"ad", id}, {"kind", kindName(kind)}, {"unit", unitId}});
  return id;
}

void SimulatedAds::setBannerSize(int ad, double width, const std::string& orientation) {
  if (!ads_.count(ad)) return;
  log_.add({{"type", "ad_size"}, {"ad", ad}, {"width", width}, {"orientation", orientation}});
}

// Only queues the outcome: isLoaded stays false until takeEvents delivers AdLoaded. A banner
// reports nothing on success, only an error when there is no fill.
void SimulatedAds::load(int ad) {
  auto it = ads_.find(ad);
  if (it == ads_.end()) return;
  log_.add({{"type", "ad_load"}, {"ad", ad}});
  if (it->second.kind == AdKind::Banner) {
    if (!fill_) queue(ServiceEventKind::BannerError, ad);
    return;
  }
  queue(fill_ ? ServiceEventKind::AdLoaded : ServiceEventKind::AdLoadError, ad);
}

bool SimulatedAds::isLoaded(int ad) const {
  auto it = ads_.find(ad);
  return it != ads_.end() && it->second.loaded;
}

void SimulatedAds::show(int ad) {
  auto it = ads_.find(ad);
  if (it == ads_.end()) return;
  log_.add({{"type", "ad_show"}, {"ad", ad}});
  Ad& a = it->second;
  a.shown = true;
  if (a.kind == AdKind::Banner) return;
  // One full-screen ad at a time: a second show fails while showing_ is set, as does one before
  // the load's report was delivered.
  if (!a.loaded || showFails_ || showing_ != 0) {
    queue(ServiceEventKind::AdFailedToShow, ad);
    return;
  }
  showing_ = ad;
  a.shownAt = now_;
}

void SimulatedAds::destroy(int ad) {
  if (!ads_.erase(ad)) return;
  log_.add({{"type", "ad_destroy"}, {"ad", ad}});
  // Reports still waiting go too, so a destroyed ad is never heard from again.
  std::erase_if(pending_, [ad](const ServiceEvent& e) { return e.id == ad; });
  // takeEvents indexes ads_ with showing_, which would create a blank entry if the erased id
  // stayed here.
  if (showing_ == ad) showing_ = 0;
}

void SimulatedAds::close() {
  if (showing_ == 0) return;
  queue(ServiceEventKind::AdDismissed, showing_);
  showing_ = 0;
}

// Pays out at most once per ad object, and only while a rewarded ad is showing.
void SimulatedAds::reward() {
  auto it = ads_.find(showing_);
  if (it == ads_.end() || it->second.kind != AdKind::Rewarded || it->second.rewarded) return;
  it->second.rewarded = true;
  queue(ServiceEventKind::RewardEarned, showing_);
}

// Banner doubles as the answer for no full-screen ad, since show never puts a banner in showing_.
AdKind SimulatedAds::showingKind() const {
  auto it = ads_.find(showing_);
  return it == ads_.end() ? AdKind::Banner : it->second.kind;
}

int SimulatedAds::bannerUp() const {
  for (const auto& [id, a] : ads_) {
    if (a.kind == AdKind::Banner && a.shown) return id;
  }
  return 0;
}

std::vector<ServiceEvent> SimulatedAds::takeEvents(int64_t nowMs) {
  now_ = nowMs;
  if (showing_ != 0) {
    Ad& a = ads_[showing_];
    // A negative start means no time was known at show, so the delays count from this call.
    if (a.shownAt < 0) a.shownAt = nowMs;
    // The reward goes before the dismissal because close clears showing_. With delays of 3000 and
    // 5000 ms and a start at 1000, a first call at 6000 queues both, reward first; a delay of 0
    // turns its step off.
    if (a.kind == AdKind::Rewarded && o_.autoRewardMs > 0 && nowMs - a.shownAt >= o_.autoRewardMs)
      reward();
    if (o_.autoDismissMs > 0 && nowMs - a.shownAt >= o_.autoDismissMs) close();
  }
  std::vector<ServiceEvent> out = std::exchange(pending_, {});
  for (const ServiceEvent& e : out) {
    if (e.kind == ServiceEventKind::AdLoaded) {
      if (auto it = ads_.find(e.id); it != ads_.end()) it->second.loaded = true;
    }
  }
  return out;
}

// [SECTION] Web views

int SimulatedWebViews::create(double left, double top, double width, double height) {
  if (!supported_) return 0;
  const int id = next_++;
  // The flag tells whether navigations are intercepted.
  views_[id] = false;
  log_.add({{"type", "web_create"}, {"view", id}, {"rect", {left, top, width, height}}});
  return id;
}

void SimulatedWebViews::load(int view, const std::string& address) {
  if (!views_.count(view)) return;
  log_.add({{"type", "web_load"}, {"view", view}, {"address", address}});
  pending_.push_back(ServiceEvent{
      loadsFail_ ? ServiceEventKind::WebError : ServiceEventKind::WebLoadComplete, view, {}});
}

void SimulatedWebViews::interceptNavigations(int view) {
  if (!views_.count(view)) return;
  views_[view] = true;
  log_.add({{"type", "web_intercept"}, {"view", view}});
}

void SimulatedWebViews::dispose(int view) {
  if (!views_.erase(view)) return;
  log_.add({{"type", "web_dispose"}, {"view", view}});
  std::erase_if(pending_, [view](const ServiceEvent& e) { return e.id == view; });
}

void SimulatedWebViews::navigate(const std::string& address) {
  if (views_.empty()) return;
  // The view with the highest id, the newest not yet disposed of, receives the navigation.
  auto& [id, intercepted] = *views_.rbegin();
  if (intercepted) {
    pending_.push_back(ServiceEvent{ServiceEventKind::WebNavigation, id, address});
  } else {
    log_.add({{"type", "web_navigate_inside"}, {"view", id}, {"address", address}});
  }
}

std::vector<ServiceEvent> SimulatedWebViews::takeEvents(int64_t) {
  return std::exchange(pending_, {});
}

// [SECTION] Share sheet

int SimulatedShare::share(const std::string& text, const Image& image, const std::string& link) {
  if (!supported_) return 0;
  const int id = next_++;
  log_.add({{"type", "share"},
            {"share", id},
            {"text", text},
            {"link", link},
            {"image", {image.width, image.height}}});
  // The outcome is settled at once, but reaches the game with the next takeEvents.
  pending_.push_back(ServiceEvent{outcome_, id, {}});
  return id;
}

std::vector<ServiceEvent> SimulatedShare::takeEvents(int64_t) {
  return std::exchange(pending_, {});
}

}  // namespace pomrin
