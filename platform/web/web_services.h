#pragma once
// The browser's services (WebAssembly build): addresses open in a new tab, the device
// string comes from the browser's user agent, the share sheet is the browser's Web Share,
// and web views are frames laid over the canvas at the stage's rectangle. Reports from
// the browser (share outcomes, frame loads, navigations) arrive through the page's
// script and are handed to the game between ticks like every service's reports.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services.h"

namespace pomrin {

// Opens http and https addresses in a new tab (without a handle back to the game's page);
// anything else is refused, as a browser page must never be handed a script address.
class WebOpener : public LinkOpener {
 public:
  void open(const std::string& address) override;
  // The check alone: whether the address would be opened.
  static bool acceptable(const std::string& address);
};

// "iOS" for iPhones, iPads and iPods (also an iPad that reports itself as a Mac, told by
// its touch screen), "Android" for Android, otherwise the browser's platform name.
class WebDevice : public DeviceInfo {
 public:
  std::string manufacturer() const override;
  std::string system() const override;
  // The rule itself, on a user agent, platform and touch-point count.
  static std::string systemOf(const std::string& userAgent, const std::string& platform,
                              int maxTouchPoints);
};

class WebShare : public ShareService, public ServiceEventSource {
 public:
  bool initialise() override;
  // Encodes the picture as PNG and hands it with the text (and the link text after it)
  // to navigator.share; completed, cancelled (the person closed the sheet) or failed.
  int share(const std::string& text, const Image& image, const std::string& link) override;
  std::vector<ServiceEvent> takeEvents(int64_t nowMs) override;
  // The page's script reports a share's end.
  void finished(int id, ServiceEventKind kind);

 private:
  int next_ = 1;
  std::vector<ServiceEvent> pending_;
};

// Frames over the canvas. A stage rectangle is placed in page pixels by the host's
// letterbox (placeViews). A browser cannot watch the navigations of a page from another
// site: see docs/web.md for what is done instead.
// The browser's clipboard (where the page may write it: a secure page with the
// Clipboard API) and the browser's own text dialog, in which the player types or pastes a
// code; a phone shows its keyboard for it. A copy waits for the Clipboard API's answer
// (the browser may ask the person, or refuse the page), which the page's script reports.
class WebText : public TextService {
 public:
  bool clipboardSupported() const override;
  CopyState copy(const std::string& text) override;
  CopyState copyState() const override { return state_; }
  // The page's script reports how copy `id` went; an older copy's answer is let go.
  void answered(int id, bool copied);
  std::string paste() override { return ""; }
  void beginEntry(const std::string& prompt) override;
  void endEntry() override { typed_ = {}; }
  Typed takeTyped() override;

 private:
  Typed typed_;
  int lastCopy_ = 0;
  CopyState state_ = CopyState::Failed;
};

class WebViews : public WebViewService, public ServiceEventSource {
 public:
  bool supported() const override { return true; }
  int create(double left, double top, double width, double height) override;
  void load(int view, const std::string& address) override;
  void interceptNavigations(int view) override;
  void dispose(int view) override;
  std::vector<ServiceEvent> takeEvents(int64_t nowMs) override;
  // The page's script reports a frame's load, failure or an intercepted navigation.
  void report(int view, ServiceEventKind kind, const std::string& address);
  // Lays every frame out again for the stage's rectangle in page pixels.
  void placeViews(double x, double y, double scale);

 private:
  struct Rect4 {
    double l, t, w, h;
  };
  int next_ = 1;
  std::map<int, Rect4> views_;
  std::vector<ServiceEvent> pending_;
  double x_ = 0, y_ = 0, k_ = 1;
};

// The packs the page has streamed in (platform/web/page/app.js): a screen is ready when
// every pack it needs is; a screen the game waits for is fetched first, with a small
// loading mark over the stage.
class WebContent : public ContentService {
 public:
  bool ready(const std::string& screen) override;
  void want(const std::string& screen) override;
  // How many packs have arrived so far: it changes whenever new files may be there.
  static int arrived();
};

// The music streams in after the game has started: a tune asked for before its file is
// here starts when it arrives (a moment late, as the first visit's only sign), and one
// stopped before that never starts. A tune whose file is here waits too, for the host's
// next turn: opening its stream (the file's headers and length) takes a turn of its own
// (startWaiting). Everything else goes to the mixer as it is.
class StreamedMusic : public AudioService {
 public:
  // `here` tells whether a tune's file is there; `arrivals` is a count that changes when
  // files may have arrived (the packs in): a waiting tune is looked for only then, not at
  // every tick.
  StreamedMusic(AudioService& inner, std::function<bool(const std::string&)> here,
                std::function<int()> arrivals)
      : inner_(inner), here_(std::move(here)), arrivals_(std::move(arrivals)) {}
  void setAmbientMode() override { inner_.setAmbientMode(); }
  int playMusic(const std::string& file, int plays) override;
  void stopMusic(int playback) override;
  // A tune still waiting for its file fades out by never starting.
  void fadeOutMusic(int playback, int ms) override;
  // Ducking under a waiting tune begins when it starts.
  void duckMusicUnder(int playback, int ms) override;
  void playEffect(const std::string& sound) override { inner_.playEffect(sound); }
  void setVolume(double volume) override { inner_.setVolume(volume); }
  std::vector<int> takeFinished() override;
  // Starts the first waiting tune whose file is here: whether one started (the host then
  // leaves the rest of that turn, and calls again at the next).
  bool startWaiting();

 private:
  struct Waiting {
    int playback;
    std::string file;
    int plays;
  };
  AudioService& inner_;
  std::function<bool(const std::string&)> here_;
  std::function<int()> arrivals_;
  int lookedAt_ = -1;  // `arrivals_` when the waiting tunes were last looked for
  std::vector<Waiting> waiting_;
  // The mixer's playback of ours, or 0 when it has none (waiting, or never started).
  int innerOf(int playback) const;
  std::map<int, int> started_;  // the mixer's playback -> ours
  int next_ = 1;
  int duckUnder_ = 0, duckMs_ = 0;  // ours, asked for while it waited
};

}  // namespace pomrin
