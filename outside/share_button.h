#pragma once
// The album's share button (class `シンボル1276_213`): frames "off" (1) and "on" (2).
// Entering "off" stops there and arms the press handler; a press plays `ClickSE`,
// disarms it, shares (`twdd`) and moves to "on"; entering "on" stops there and arms a
// release and a roll-out handler, either of which disarms both and goes back to "off".
//
// `twdd`: where the share sheet is supported, subscribes to its four end reports,
// captures the top-left 640 x 820 of the album screen `alb` (on white) and opens the
// sheet with the share text, that picture and the share text again as the link. Any of
// the end reports releases the picture and drops the four subscriptions.

#include <string>

#include "engine/clip.h"
#include "platform/services.h"

namespace pomrin {

class ShareButton : public Clip {
 public:
  explicit ShareButton(const ClipInit& init);

  void twdd();

  Image bmd;        // the captured picture while the sheet is open
  int sharing = 0;  // the open share, or 0

 private:
  void enterOff();
  void enterOn();
  void back();
  void ended();
};

}  // namespace pomrin
