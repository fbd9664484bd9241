/*
 * Carries the game's requests for tabs, sharing, web views, the clipboard, typed text and screen
 * packs to the page's script, and brings the page's answers back. A request goes out through an
 * EM_JS helper with an id; the answer comes in later through an exported C function, which finds
 * its object by a file-level pointer. Share and view answers queue until takeEvents() hands them
 * over, while a copy's answer only changes a state. Music works differently: a tune waits here
 * under its own id until its file is present, and only then goes to the inner player.
 */
#include "platform/web/web_services.h"

#include <emscripten.h>

#include "engine/address_forms.h"

namespace pomrin {

namespace {

// The exported functions at the end reach their objects through these. Each is set when its object
// is first used and owns nothing, so the object must outlive the page's calls.
WebShare* gShare = nullptr;
WebViews* gViews = nullptr;
WebText* gText = nullptr;

}  // namespace

// The page's helpers (platform/web/page/app.js) do the browser's part.
EM_JS(void, js_open_tab, (const char* address), { pomrinWeb.openTab(UTF8ToString(address)); });
// The string is allocated on the program's heap and belongs to the caller, who must free it.
EM_JS(char*, js_user_agent, (), {
  const s = navigator.userAgent || "";
  const n = lengthBytesUTF8(s) + 1;
  const p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
EM_JS(char*, js_platform, (), {
  const s = navigator.platform || "";
  const n = lengthBytesUTF8(s) + 1;
  const p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
EM_JS(int, js_screen_ready, (const char* screen),
      { return pomrinWeb.screenReady(UTF8ToString(screen)) ? 1 : 0; });
EM_JS(int, js_packs_arrived, (), { return pomrinWeb.packsArrived(); });
EM_JS(void, js_want_screen, (const char* screen), { pomrinWeb.wantScreen(UTF8ToString(screen)); });
EM_JS(int, js_touch_points, (), { return navigator.maxTouchPoints || 0; });
EM_JS(int, js_share_supported, (), { return pomrinWeb.shareSupported() ? 1 : 0; });
// slice() copies the w * h * 4 bytes of pixels, so the page may go on using them after the image
// is gone. The buffer must hold at least that many.
EM_JS(void, js_share, (int id, const char* text, const uint8_t* rgba, int w, int h),
      { pomrinWeb.share(id, UTF8ToString(text), HEAPU8.slice(rgba, rgba + w * h * 4), w, h); });
EM_JS(int, js_clipboard_supported, (), { return pomrinWeb.clipboardSupported() ? 1 : 0; });
EM_JS(void, js_clipboard_write, (int id, const char* text),
      { pomrinWeb.clipboardWrite(id, UTF8ToString(text)); });
EM_JS(char*, js_ask_text, (const char* prompt),
      { return stringToNewUTF8(pomrinWeb.askText(UTF8ToString(prompt))); });
EM_JS(void, js_view_create, (int id), { pomrinWeb.viewCreate(id); });
EM_JS(void, js_view_place, (int id, double l, double t, double w, double h),
      { pomrinWeb.viewPlace(id, l, t, w, h); });
EM_JS(void, js_view_load, (int id, const char* address),
      { pomrinWeb.viewLoad(id, UTF8ToString(address)); });
EM_JS(void, js_view_intercept, (int id), { pomrinWeb.viewIntercept(id); });
EM_JS(void, js_view_dispose, (int id), { pomrinWeb.viewDispose(id); });

bool WebOpener::acceptable(const std::string& address) { return isOpenableWebAddress(address); }

void WebOpener::open(const std::string& address) {
  if (acceptable(address)) js_open_tab(address.c_str());
}

std::string WebDevice::systemOf(const std::string& ua, const std::string& platform,
                                int maxTouchPoints) {
  for (const std::string* s : {&ua, &platform}) {
    for (const char* name : {"iPhone", "iPad", "iPod"}) {
      if (s->find(name) != std::string::npos) return "iOS";
    }
  }
  // An iPad asks for the desktop site and names itself a Mac; only its touch screen tells.
  if (platform == "MacIntel" && maxTouchPoints > 1) return "iOS";
  // Tested before falling back to the platform, which on such a device usually names the kernel:
  // "Linux armv8l" with "Android" in the user agent gives "Android".
  if (ua.find("Android") != std::string::npos) return "Android";
  return platform.empty() ? "Web" : platform;
}

std::string WebDevice::system() const {
  char* ua = js_user_agent();
  char* platform = js_platform();
  // systemOf() works on string copies of both buffers, so they can be freed before the result is
  // returned.
  std::string s = systemOf(ua, platform, js_touch_points());
  free(ua);
  free(platform);
  return s;
}

std::string WebDevice::manufacturer() const { return system(); }

bool WebShare::initialise() {
  gShare = this;
  return js_share_supported() != 0;
}

int WebShare::share(const std::string& text, const Image& image, const std::string& link) {
  gShare = this;
  const int id = next_++;
  // A share that cannot start still gets an id and a queued failure, so the caller learns of it
  // through takeEvents() as with any other outcome.
  if (image.empty() || js_share_supported() == 0) {
    pending_.push_back(ServiceEvent{ServiceEventKind::ShareFailed, id, {}});
    return id;
  }
  // The game's link text may repeat the text; it is sent once.
  const std::string all =
      link.empty() || text.find(link) != std::string::npos ? text : text + "\n" + link;
  js_share(id, all.c_str(), image.rgba.data(), image.width, image.height);
  return id;
}

void WebShare::finished(int id, ServiceEventKind kind) {
  pending_.push_back(ServiceEvent{kind, id, {}});
}

std::vector<ServiceEvent> WebShare::takeEvents(int64_t) { return std::exchange(pending_, {}); }

int WebViews::create(double left, double top, double width, double height) {
  gViews = this;
  const int id = next_++;
  // Kept in stage units, so that placeViews() can work out the page position afresh whenever the
  // layout changes.
  views_[id] = Rect4{left, top, width, height};
  js_view_create(id);
  // Stage to page: with the stage at x 40 and scale 0.5, a view at left 100 and width 200 lands at
  // 90, 100 wide.
  js_view_place(id, x_ + left * k_, y_ + top * k_, width * k_, height * k_);
  return id;
}

void WebViews::load(int view, const std::string& address) {
  if (!views_.count(view)) return;
  // A refused address never reaches the page; the game sees it as a failed load.
  if (!WebOpener::acceptable(address)) {
    pending_.push_back(ServiceEvent{ServiceEventKind::WebError, view, {}});
    return;
  }
  js_view_load(view, address.c_str());
}

void WebViews::interceptNavigations(int view) {
  if (views_.count(view)) js_view_intercept(view);
}

void WebViews::dispose(int view) {
  if (views_.erase(view)) js_view_dispose(view);
}

void WebViews::report(int view, ServiceEventKind kind, const std::string& address) {
  // A report that arrives after its view was disposed of is dropped here.
  if (views_.count(view)) pending_.push_back(ServiceEvent{kind, view, address});
}

std::vector<ServiceEvent> WebViews::takeEvents(int64_t) { return std::exchange(pending_, {}); }

void WebViews::placeViews(double x, double y, double scale) {
  if (x == x_ && y == y_ && scale == k_) return;
  x_ = x, y_ = y, k_ = scale;
  for (const auto& [id, r] : views_)
    js_view_place(id, x + r.l * k_, y + r.t * k_, r.w * k_, r.h * k_);
}

// [SECTION] Typed text and the clipboard

bool WebText::clipboardSupported() const { return js_clipboard_supported() != 0; }

TextService::CopyState WebText::copy(const std::string& text) {
  gText = this;
  // The newest copy alone counts: if copy 1 is answered after copy 2 was made, answered() ignores
  // it.
  const int id = ++lastCopy_;
  // The state must be Waiting before the page is called, because answered() accepts an answer in
  // no other state.
  state_ = clipboardSupported() ? CopyState::Waiting : CopyState::Failed;
  if (state_ == CopyState::Waiting) js_clipboard_write(id, text.c_str());
  return state_;
}

void WebText::answered(int id, bool copied) {
  if (id == lastCopy_ && state_ == CopyState::Waiting)
    state_ = copied ? CopyState::Copied : CopyState::Failed;
}

void WebText::beginEntry(const std::string& prompt) {
  // The dialog answers at once (the page waits on it): its text is what was typed.
  char* answer = js_ask_text(prompt.c_str());
  typed_.text = answer ? answer : "";
  std::free(answer);
}

TextService::Typed WebText::takeTyped() { return std::exchange(typed_, Typed{}); }

// [SECTION] Packs and streamed music

bool WebContent::ready(const std::string& screen) { return js_screen_ready(screen.c_str()) != 0; }

void WebContent::want(const std::string& screen) { js_want_screen(screen.c_str()); }

int WebContent::arrived() { return js_packs_arrived(); }

int StreamedMusic::playMusic(const std::string& file, int plays) {
  // The caller needs an id now, though the inner player gives its own only once the tune starts;
  // started_ maps inner ids to these.
  const int id = next_++;
  waiting_.push_back(Waiting{id, file, plays});
  lookedAt_ = -1;  // looked for at the next turn, arrived or not
  return id;
}

void StreamedMusic::stopMusic(int playback) {
  // A tune is either waiting or started, never both. One that still waits is just forgotten.
  std::erase_if(waiting_, [&](const Waiting& w) { return w.playback == playback; });
  for (auto it = started_.begin(); it != started_.end(); ++it) {
    if (it->second == playback) {
      inner_.stopMusic(it->first);
      started_.erase(it);
      return;
    }
  }
}

int StreamedMusic::innerOf(int playback) const {
  for (const auto& [inner, ours] : started_) {
    if (ours == playback) return inner;
  }
  // Zero stands for a tune that has not started or is no longer known.
  return 0;
}

void StreamedMusic::fadeOutMusic(int playback, int ms) {
  std::erase_if(waiting_, [&](const Waiting& w) { return w.playback == playback; });
  // The entry stays in started_, so takeFinished() can still translate the tune's end.
  if (const int inner = innerOf(playback)) inner_.fadeOutMusic(inner, ms);
}

void StreamedMusic::duckMusicUnder(int playback, int ms) {
  // One pending duck is kept, and a newer request replaces it.
  duckUnder_ = 0;
  if (playback == 0) {
    inner_.duckMusicUnder(0, ms);
  } else if (const int inner = innerOf(playback)) {
    inner_.duckMusicUnder(inner, ms);
  } else {
    // Not started yet: startWaiting() applies the duck once this tune plays.
    duckUnder_ = playback, duckMs_ = ms;
  }
}

// Starts at most one waiting tune and returns true if it took one off the list. Say A is absent
// while B and C are here: the first call takes B, the second C, and the third finds nothing and
// notes the arrival count. Later calls then return at once, without looking for files, until that
// count changes or playMusic() resets it.
bool StreamedMusic::startWaiting() {
  if (waiting_.empty()) return false;
  const int arrivals = arrivals_();
  if (arrivals == lookedAt_) return false;
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
    if (!here_(it->file)) continue;
    // Copied because erase() destroys the element.
    const Waiting w = *it;
    waiting_.erase(it);
    if (const int inner = inner_.playMusic(w.file, w.plays)) {
      started_[inner] = w.playback;
      if (duckUnder_ == w.playback) inner_.duckMusicUnder(inner, duckMs_), duckUnder_ = 0;
    }
    return true;  // the others are looked for at the next turn
  }
  lookedAt_ = arrivals;
  return false;
}

std::vector<int> StreamedMusic::takeFinished() {
  std::vector<int> out;
  for (int inner : inner_.takeFinished()) {
    auto it = started_.find(inner);
    // Ids with no entry are skipped, such as a tune that stopMusic() already removed.
    if (it == started_.end()) continue;
    out.push_back(it->second);
    started_.erase(it);
  }
  return out;
}

}  // namespace pomrin

// Called by the page's script.
extern "C" {

EMSCRIPTEN_KEEPALIVE void pomrin_web_share_done(int id, int outcome) {
  using pomrin::ServiceEventKind;
  if (!pomrin::gShare) return;
  const ServiceEventKind kind = outcome == 0   ? ServiceEventKind::ShareCompleted
                                : outcome == 1 ? ServiceEventKind::ShareCancelled
                                               : ServiceEventKind::ShareFailed;
  pomrin::gShare->finished(id, kind);
}

// The Clipboard API's answer to copy `id`: 1 written, 0 refused or failed.
EMSCRIPTEN_KEEPALIVE void pomrin_web_copy_done(int id, int copied) {
  if (pomrin::gText) pomrin::gText->answered(id, copied != 0);
}

// kind: 0 loaded, 1 failed, 2 a navigation the page started (to address).
EMSCRIPTEN_KEEPALIVE void pomrin_web_view_report(int view, int kind, const char* address) {
  using pomrin::ServiceEventKind;
  if (!pomrin::gViews) return;
  const ServiceEventKind k = kind == 0   ? ServiceEventKind::WebLoadComplete
                             : kind == 1 ? ServiceEventKind::WebError
                                         : ServiceEventKind::WebNavigation;
  pomrin::gViews->report(view, k, address ? address : "");
}
}

// For the page's tests: the address check and the device rule, on given inputs.
extern "C" {
EMSCRIPTEN_KEEPALIVE int pomrin_web_address_ok(const char* address) {
  return pomrin::WebOpener::acceptable(address ? address : "") ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* pomrin_web_system_of(const char* ua, const char* platform,
                                                      int touchPoints) {
  // Static, so the returned pointer stays valid until the next call.
  static std::string out;
  out = pomrin::WebDevice::systemOf(ua ? ua : "", platform ? platform : "", touchPoints);
  return out.c_str();
}
}
