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
//   NodeCapture   - draws a display node into an opaque image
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

class AdService {
 public:
  virtual ~AdService() = default;
  // Whether the advertising SDK runs on this device.
  virtual bool supported() const = 0;
  // The SDK's implementation name: "Android", "iOS", ...
  virtual std::string implementation() const = 0;
  // Sets the SDK up for the ad network with an app id, then initialises it.
  virtual void setUp(const std::string& appId) = 0;
};

class NodeCapture {
 public:
  virtual ~NodeCapture() = default;
  // A new opaque width x height picture filled with white, onto which the node and its
  // subtree are drawn at the node's own origin and scale (its parents' placement is
  // left out). Empty when it cannot be made.
  virtual Image capture(const Node& node, int width, int height) = 0;
};

struct Services {
  AudioService* audio = nullptr;
  LinkOpener* links = nullptr;
  DeviceInfo* device = nullptr;
  AdService* ads = nullptr;
  NodeCapture* capture = nullptr;
};

}  // namespace pomrin
