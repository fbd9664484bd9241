#pragma once
// Simulated ad SDK, web views and share sheet: our own small layer, written from what
// the game expects of these services, so that every step builds, runs and can be
// tested where the real ones do not exist (the desktop, headless runs). They reach
// nothing outside the process. Every request is recorded in the event log:
//   {"type":"ads_setup","app_id":...}
//   {"type":"ad_create","ad":1,"kind":"banner|interstitial|rewarded","unit":...}
//   {"type":"ad_size","ad":1,"width":640,"orientation":"portrait"}
//   {"type":"ad_load","ad":1}  {"type":"ad_show","ad":1}  {"type":"ad_destroy","ad":1}
//   {"type":"web_create","view":1,"rect":[l,t,w,h]}  {"type":"web_load","view":1,"address":...}
//   {"type":"web_intercept","view":1}  {"type":"web_dispose","view":1}
//   {"type":"share","share":1,"text":...,"link":...,"image":[w,h]}
// Their reports come back through takeEvents() in the order they arose.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_services.h"
#include "platform/services.h"

namespace pomrin {

class SimulatedAds : public AdService, public ServiceEventSource {
 public:
  struct Options {
    bool supported = true;
    std::string implementation = "Android";
    bool rewarded = true;
    // A full-screen ad closes by itself this long after it shows (0: only on close()).
    int64_t autoDismissMs = 0;
    // A rewarded video reaches its reward this long after it shows (0: only on reward()).
    int64_t autoRewardMs = 0;
  };
  SimulatedAds(EventLog& log, Options options) : log_(log), o_(std::move(options)) {}

  bool supported() const override { return o_.supported; }
  std::string implementation() const override { return o_.implementation; }
  void setUp(const std::string& appId) override;
  bool rewardedSupported() const override { return o_.supported && o_.rewarded; }
  int create(AdKind kind, const std::string& unitId) override;
  void setBannerSize(int ad, double width, const std::string& orientation) override;
  void load(int ad) override;
  bool isLoaded(int ad) const override;
  void show(int ad) override;
  void destroy(int ad) override;
  std::vector<ServiceEvent> takeEvents(int64_t nowMs) override;

  // Controls of a simulated run.
  void setSupported(bool on) { o_.supported = on; }
  void setFill(bool on) { fill_ = on; }  // whether loads succeed
  void setShowFails(bool on) { showFails_ = on; }
  void close();   // the player closes the full-screen ad
  void reward();  // the rewarded video reaches its reward
  // The full-screen ad on screen (0: none) and the banner up (0: none).
  int showing() const { return showing_; }
  AdKind showingKind() const;
  int bannerUp() const;

 private:
  struct Ad {
    AdKind kind;
    std::string unit;
    bool loaded = false, shown = false, rewarded = false;
    int64_t shownAt = -1;
  };
  void queue(ServiceEventKind kind, int ad) { pending_.push_back(ServiceEvent{kind, ad, {}}); }

  EventLog& log_;
  Options o_;
  bool fill_ = true, showFails_ = false;
  int next_ = 1, showing_ = 0;
  std::map<int, Ad> ads_;
  std::vector<ServiceEvent> pending_;
  int64_t now_ = 0;
};

class SimulatedWebViews : public WebViewService, public ServiceEventSource {
 public:
  SimulatedWebViews(EventLog& log, bool supported) : log_(log), supported_(supported) {}
  bool supported() const override { return supported_; }
  int create(double left, double top, double width, double height) override;
  void load(int view, const std::string& address) override;
  void interceptNavigations(int view) override;
  void dispose(int view) override;
  std::vector<ServiceEvent> takeEvents(int64_t nowMs) override;

  void setSupported(bool on) { supported_ = on; }
  void setLoadsFail(bool on) { loadsFail_ = on; }
  // The page in the newest open view starts a navigation (a tapped link).
  void navigate(const std::string& address);
  size_t openViews() const { return views_.size(); }

 private:
  EventLog& log_;
  bool supported_;
  bool loadsFail_ = false;
  int next_ = 1;
  std::map<int, bool> views_;  // id -> navigations intercepted
  std::vector<ServiceEvent> pending_;
};

class SimulatedShare : public ShareService, public ServiceEventSource {
 public:
  SimulatedShare(EventLog& log, bool supported) : log_(log), supported_(supported) {}
  bool initialise() override { return supported_; }
  int share(const std::string& text, const Image& image, const std::string& link) override;
  std::vector<ServiceEvent> takeEvents(int64_t nowMs) override;

  void setSupported(bool on) { supported_ = on; }
  // How the next share ends.
  void setOutcome(ServiceEventKind end) { outcome_ = end; }

 private:
  EventLog& log_;
  bool supported_;
  ServiceEventKind outcome_ = ServiceEventKind::ShareCompleted;
  int next_ = 1;
  std::vector<ServiceEvent> pending_;
};

// Typed text and a clipboard held in memory: what a test or the runner types is taken by
// the game as a player's typing would be.
class SimulatedText : public TextService {
 public:
  explicit SimulatedText(bool clipboard) : clipboard_(clipboard) {}
  bool clipboardSupported() const override { return clipboard_; }
  CopyState copy(const std::string& text) override {
    if (!clipboard_ || copies_ == Copies::Refused) return last_ = CopyState::Failed;
    if (copies_ == Copies::Later) {
      held_ = text;
      return last_ = CopyState::Waiting;
    }
    board_ = text;
    return last_ = CopyState::Copied;
  }
  CopyState copyState() const override { return last_; }
  std::string paste() override { return clipboard_ ? board_ : ""; }
  void beginEntry(const std::string&) override { entering_ = true; }
  void endEntry() override {
    entering_ = false;
    typed_ = {};
  }
  Typed takeTyped() override { return std::exchange(typed_, Typed{}); }

  // What the player types; false when no entry is open.
  bool type(const std::string& text) {
    if (!entering_) return false;
    typed_.text += text;
    return true;
  }
  // Backspace `count` times: over the text typed since the game last took it, then
  // over what it already has.
  bool erase(int count) {
    if (!entering_) return false;
    for (; count > 0; --count) {
      if (typed_.text.empty()) {
        ++typed_.erased;
        continue;
      }
      while (!typed_.text.empty() &&
             (static_cast<unsigned char>(typed_.text.back()) & 0xC0) == 0x80)
        typed_.text.pop_back();
      if (!typed_.text.empty()) typed_.text.pop_back();
    }
    return true;
  }
  bool entering() const { return entering_; }
  const std::string& clipboard() const { return board_; }
  void setClipboard(const std::string& text) { board_ = text; }
  void setClipboardSupported(bool on) { clipboard_ = on; }
  // How the system answers copies: at once, refusing them (a browser that denies the
  // page), or only when answer() is called (a browser that asks first).
  enum class Copies { Now, Refused, Later };
  void setCopies(Copies c) { copies_ = c; }
  // Answers the copy that waits; false when none does.
  bool answer(bool copied) {
    if (last_ != CopyState::Waiting) return false;
    if (copied) board_ = held_;
    last_ = copied ? CopyState::Copied : CopyState::Failed;
    return true;
  }

 private:
  bool clipboard_;
  Copies copies_ = Copies::Now;
  CopyState last_ = CopyState::Failed;
  std::string held_;
  bool entering_ = false;
  std::string board_;
  Typed typed_;
};

}  // namespace pomrin
