#pragma once
// The reachability probe (class `シンボル191_2`), an invisible clip on the root clip from
// the first screen on. Frame 1 asks for the probe address in a 10 x 10 web view that
// lies outside the stage; the page loading sets the root's `adCheck` true, an error sets
// it false; either way the view goes and the clip stops on frame 2, done. Without web
// views nothing happens and `adCheck` keeps its value (false from the start).
// Only the interstitial clip reads `adCheck`.

#include "engine/clip.h"

namespace pomrin {

class WebViewService;

class ReachabilityProbe : public Clip {
 public:
  explicit ReachabilityProbe(const ClipInit& init);
  ~ReachabilityProbe() override;

  // The probe's web view: 10 x 10 at left 1000, top -500, never on screen.
  static constexpr double kLeft = 1000, kTop = -500, kSize = 10;

  int webView = 0;  // the probe's web view, or 0

  void onComplete();
  void onError();
  void cmend();

 private:
  void start();
  WebViewService* web_ = nullptr;
};

}  // namespace pomrin
