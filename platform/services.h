#pragma once
// [SECTION] Platform services: the small interfaces behind which every service of a
// phone sits. Each has a desktop implementation (platform/sdl, platform/desktop) and a
// headless one that records what it was asked (platform/headless). All calls are
// made on the game thread; results come back as events that the host delivers on the
// game thread between ticks. Services fail silently where the game does not care.
//   AudioService  - music by file name, effects by sound name, one global volume
//   LinkOpener    - hands an address to the system browser or store
//   DeviceInfo    - manufacturer string and system name
//   AdService     - the advertising SDK (reports "not supported" where there is none)
//   WebViewService, ShareService - web views over the stage, the share sheet
//   NodeCapture   - draws a display node into an opaque image
//   TextService   - typed text and the clipboard (the transfer code)
//   Services      - the set handed to the game

#include <cstdint>
#include <string>
#include <vector>

namespace pomrin {

class Node;

// An opaque picture, 8-bit RGBA rows from the top.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
};

class AudioService {
 public:
  virtual ~AudioService() = default;
  // Mixes the game's sound with other apps' audio where the system has such a mode.
  virtual void setAmbientMode() = 0;
  // Starts a music file (by file name, e.g. "bgm1.mp3") from its beginning, played
  // `plays` times in one playback. Returns a playback id, or 0 when it cannot play.
  virtual int playMusic(const std::string& file, int plays) = 0;
  // Stops a playback; unknown or finished ids are ignored.
  virtual void stopMusic(int playback) = 0;
  // Stops a playback by fading it out over `ms` milliseconds.
  virtual void fadeOutMusic(int playback, int ms) = 0;
  // While `playback` sounds, every other music playback is silent: the others fade out
  // over `ms` as it starts sounding (or start silent while it sounds) and fade back in
  // over `ms` as it stops or fades out. 0 lifts the ducking. Effects are not ducked.
  virtual void duckMusicUnder(int playback, int ms) = 0;
  // Plays one instance of an effect sound (e.g. "ClickSE"); instances may overlap.
  virtual void playEffect(const std::string& sound) = 0;
  // The one global volume, 0..1, applied at once to everything that plays.
  virtual void setVolume(double volume) = 0;
  // Playbacks that ended by themselves since the last call.
  virtual std::vector<int> takeFinished() = 0;
};

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Hands an address to the system; nothing is reported back.
  virtual void open(const std::string& address) = 0;
};

class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  // The device's manufacturer string (contains "iOS" on iOS devices).
  virtual std::string manufacturer() const = 0;
  // The name of the running system, e.g. "Linux".
  virtual std::string system() const = 0;
};

// Reports of the ad SDK, web views and the share sheet, delivered on the game thread
// between ticks (never during the call that caused them).
enum class ServiceEventKind {
  BannerError,      // a banner view failed
  AdLoaded,         // an interstitial or rewarded ad finished loading
  AdLoadError,      // an interstitial or rewarded ad could not load
  AdFailedToShow,   // a full-screen ad could not be shown
  AdDismissed,      // a full-screen ad was closed
  RewardEarned,     // a rewarded video was watched to its reward
  WebLoadComplete,  // a web view finished loading its page
  WebError,         // a web view could not load its page
  WebNavigation,    // the page in a web view starts a navigation (to `address`)
  ShareCompleted,
  ShareClosed,
  ShareCancelled,
  ShareFailed,  // the share sheet's end
};

struct ServiceEvent {
  ServiceEventKind kind;
  int id = 0;           // the ad, web view or share that reports
  std::string address;  // WebNavigation: the target address
};

// Something whose reports the host hands to the game between ticks.
class ServiceEventSource {
 public:
  virtual ~ServiceEventSource() = default;
  virtual std::vector<ServiceEvent> takeEvents(int64_t nowMs) = 0;
};

enum class AdKind { Banner, Interstitial, Rewarded };

class AdService {
 public:
  virtual ~AdService() = default;
  // Whether the advertising SDK runs on this device.
  virtual bool supported() const = 0;
  // The SDK's implementation name: "Android", "iOS", ...
  virtual std::string implementation() const = 0;
  // Sets the SDK up for the ad network with an app id, then initialises it.
  virtual void setUp(const std::string& appId) = 0;
  // Whether rewarded videos are supported.
  virtual bool rewardedSupported() const = 0;
  // Creates an ad object with its unit id; returns its id (0 when none can be made).
  // A banner view exists at once; it is sized with setBannerSize before it loads.
  virtual int create(AdKind kind, const std::string& unitId) = 0;
  // An adaptive banner size for a slot of `width` stage units and an orientation.
  virtual void setBannerSize(int ad, double width, const std::string& orientation) = 0;
  // Starts loading with a request that carries no options.
  virtual void load(int ad) = 0;
  virtual bool isLoaded(int ad) const = 0;
  // Shows an ad: a banner centred at the bottom of the screen, a full-screen ad over all.
  virtual void show(int ad) = 0;
  // Destroys an ad object; its reports stop.
  virtual void destroy(int ad) = 0;
};

// Web views over the stage (not every device has them).
class WebViewService {
 public:
  virtual ~WebViewService() = default;
  virtual bool supported() const = 0;
  // Creates a web view showing its page in a stage rectangle; returns its id (0: none).
  virtual int create(double left, double top, double width, double height) = 0;
  virtual void load(int view, const std::string& address) = 0;
  // From now on every navigation the page starts is cancelled inside the view and
  // reported as WebNavigation instead (a redirect while the first page loads stays in).
  virtual void interceptNavigations(int view) = 0;
  // Clears the viewport and disposes of the view.
  virtual void dispose(int view) = 0;
};

// The phone's share sheet.
class ShareService {
 public:
  virtual ~ShareService() = default;
  // Initialises the service; whether sharing is supported here.
  virtual bool initialise() = 0;
  // Opens the share sheet with a text, a picture and a link text; returns the share's
  // id (its end is one of the four Share* reports).
  virtual int share(const std::string& text, const Image& image, const std::string& link) = 0;
};

class NodeCapture {
 public:
  virtual ~NodeCapture() = default;
  // A new opaque width x height picture filled with white, onto which the node and its
  // subtree are drawn at the node's own origin and scale (its parents' placement is
  // left out). Empty when it cannot be made.
  virtual Image capture(const Node& node, int width, int height) = 0;
};

// Typed text and the clipboard, for the transfer code. Entry is pulled: between
// beginEntry and endEntry the host gathers what the player types (the system's keyboard
// or input method), and the game takes it between ticks.
class TextService {
 public:
  virtual ~TextService() = default;
  // Whether copy() reaches a clipboard that other apps read.
  virtual bool clipboardSupported() const = 0;
  // How a copy went. Some clipboards answer later (the browser's asks the system, which
  // may ask the person or refuse the page): until then the copy is Waiting.
  enum class CopyState { Waiting, Copied, Failed };
  // Puts text on the clipboard; says how that went, as far as it is known yet.
  virtual CopyState copy(const std::string& text) = 0;
  // The answer to the last copy, once it has come (Failed when there was none).
  virtual CopyState copyState() const = 0;
  // The clipboard's text, or "" when there is none.
  virtual std::string paste() = 0;
  // Starts and ends taking typed text; `prompt` says what to type where the system asks
  // in a dialog of its own (the browser).
  virtual void beginEntry(const std::string& prompt) = 0;
  virtual void endEntry() = 0;
  // What was typed since the last call: characters erased (backspace), then text (UTF-8).
  struct Typed {
    int erased = 0;
    std::string text;
  };
  virtual Typed takeTyped() = 0;
};

// Whether what a screen shows (its pictures) is here yet. The desktop and headless builds
// hold everything from the start; the browser build streams it in packs in play order.
// The root clip asks before it moves to a screen, and waits while the answer is no.
class ContentService {
 public:
  virtual ~ContentService() = default;
  // Every picture of the screen (a root clip label) can be drawn now.
  virtual bool ready(const std::string& screen) = 0;
  // The game waits for this screen: it is fetched before anything else.
  virtual void want(const std::string& screen) = 0;
};

// The set handed to the game. A host may leave a service empty; the game then uses a
// silent stand-in (silent_services.h), so that every service the game sees is there.
struct Services {
  AudioService* audio = nullptr;
  LinkOpener* links = nullptr;
  DeviceInfo* device = nullptr;
  AdService* ads = nullptr;
  NodeCapture* capture = nullptr;
  WebViewService* web = nullptr;
  ShareService* share = nullptr;
  // The services whose reports the game receives (ads, web views, share sheet).
  std::vector<ServiceEventSource*> eventSources;
  TextService* text = nullptr;
  ContentService* content = nullptr;
};

}  // namespace pomrin
