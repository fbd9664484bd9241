#pragma once
// The interstitial clip `instMc` (class `シンボル1292_162`) on the root clip from the first
// screen on. Frame 1 is its rest (`cmw` false); moving it to frame 2 requests one
// full-screen ad: `cmw` true, an interstitial created, loaded and shown when it reports
// itself loaded, with the main music paused meanwhile. Its load error, failure to show
// or dismissal ends the attempt (`reSet`): the waiting child `cmm` to its empty frame 2,
// the main music back, the banner clip to frame 1, the clip to rest. A request while an
// attempt is open (already on frame 2) does nothing.
//
// `cmm` lives on frame 2 only, so every request starts a fresh one on its waiting look;
// when the reachability probe saw no connection (`adCheck` false) it is cleared at once.
// Where the ad SDK is missing no ad can be made: the attempt ends at once, quietly.

#include <string>

#include "engine/clip.h"

namespace pomrin {

class InterstitialClip : public Clip {
 public:
  explicit InterstitialClip(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"cmm", ChildNeed::Clip}};

  std::string adUnitId;  // the interstitial unit id of the running system
  int interstitial = 0;  // the ad of the current attempt, or 0

  void loadedHandler();
  void reSet();

 private:
  void request();
  void unsubscribe();
  void clearWaiting();
};

}  // namespace pomrin
