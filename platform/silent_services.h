#pragma once
// Silent stand-ins for the services a platform lacks: they do nothing, report "not
// supported" and never send events. Game fills every service the host leaves empty
// with one of these, so game code never checks a service for null.

#include <string>
#include <vector>

#include "platform/services.h"

namespace pomrin {

class SilentAudio : public AudioService {
 public:
  void setAmbientMode() override {}
  int playMusic(const std::string&, int) override { return 0; }
  void stopMusic(int) override {}
  void fadeOutMusic(int, int) override {}
  void duckMusicUnder(int, int) override {}
  void playEffect(const std::string&) override {}
  void setVolume(double) override {}
  std::vector<int> takeFinished() override { return {}; }
};

class SilentLinks : public LinkOpener {
 public:
  void open(const std::string&) override {}
};

class SilentDevice : public DeviceInfo {
 public:
  std::string manufacturer() const override { return ""; }
  std::string system() const override { return ""; }
};

class SilentAds : public AdService {
 public:
  bool supported() const override { return false; }
  std::string implementation() const override { return ""; }
  void setUp(const std::string&) override {}
  bool rewardedSupported() const override { return false; }
  int create(AdKind, const std::string&) override { return 0; }
  void setBannerSize(int, double, const std::string&) override {}
  void load(int) override {}
  bool isLoaded(int) const override { return false; }
  void show(int) override {}
  void destroy(int) override {}
};

class SilentCapture : public NodeCapture {
 public:
  Image capture(const Node&, int, int) override { return {}; }
};

class SilentWebViews : public WebViewService {
 public:
  bool supported() const override { return false; }
  int create(double, double, double, double) override { return 0; }
  void load(int, const std::string&) override {}
  void interceptNavigations(int) override {}
  void dispose(int) override {}
};

class SilentShare : public ShareService {
 public:
  bool initialise() override { return false; }
  int share(const std::string&, const Image&, const std::string&) override { return 0; }
};

class SilentText : public TextService {
 public:
  bool clipboardSupported() const override { return false; }
  CopyState copy(const std::string&) override { return CopyState::Failed; }
  CopyState copyState() const override { return CopyState::Failed; }
  std::string paste() override { return ""; }
  void beginEntry(const std::string&) override {}
  void endEntry() override {}
  Typed takeTyped() override { return {}; }
};

// Everything is here from the start.
class ContentHere : public ContentService {
 public:
  bool ready(const std::string&) override { return true; }
  void want(const std::string&) override {}
};

// One silent stand-in of each service.
struct SilentServices {
  SilentAudio audio;
  SilentLinks links;
  SilentDevice device;
  SilentAds ads;
  SilentCapture capture;
  SilentWebViews web;
  SilentShare share;
  SilentText text;
  ContentHere content;

  // The same set with every empty service filled with its stand-in.
  Services fill(Services s) {
    if (!s.audio) s.audio = &audio;
    if (!s.links) s.links = &links;
    if (!s.device) s.device = &device;
    if (!s.ads) s.ads = &ads;
    if (!s.capture) s.capture = &capture;
    if (!s.web) s.web = &web;
    if (!s.share) s.share = &share;
    if (!s.text) s.text = &text;
    if (!s.content) s.content = &content;
    return s;
  }
};

}  // namespace pomrin
