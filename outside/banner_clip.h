#pragma once
// The banner clip `adMc` (class `シンボル2195_161`) on the root clip from the first screen
// on. Frame 1 puts a banner up at the bottom of the screen, frame 2 takes it down; the
// clip is only ever moved between the two (the main music player on background and
// return, the rewarded offer around its video, the interstitial clip when its attempt
// ends). A move to the frame already shown does nothing, so a banner is created only on
// the first showing or a move from 2 to 1, and destroyed only on a move from 1 to 2.
// A banner that reports an error is destroyed and stays down until the next move to 1.

#include <string>

#include "engine/clip.h"

namespace pomrin {

class BannerClip : public Clip {
 public:
  explicit BannerClip(const ClipInit& init);

  std::string adUnitId;  // the banner unit id of the running system
  int _adView = 0;       // the banner view, or 0

  // The width of the slot the banner fills: the clip's own width on the stage.
  double slotWidth() const;

 private:
  void putUp();
  void takeDown();
};

}  // namespace pomrin
