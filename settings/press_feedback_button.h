#pragma once
// Press-feedback buttons: two frames, "off" (idle look) and "on" (pressed look). A press
// plays `ClickSE` and shows "on"; the clip does nothing else, the screen that owns the
// button gives it its action.
//   ReleaseFeedbackButton  `シンボル1040_211`: a release or a roll-out restores "off".
//   RollOutFeedbackButton  `シンボル524_222`:  only a roll-out restores "off".
// The layout builds the screens' buttons on them (the same classes back the growth
// screen's button symbols).

#include "engine/clip.h"

namespace pomrin {

class PressFeedbackButton : public Clip {
 public:
  PressFeedbackButton(const ClipInit& init, bool releaseRestores);

 private:
  void armPress();
  void disarmOn();
  bool releaseRestores_;
};

class ReleaseFeedbackButton : public PressFeedbackButton {
 public:
  explicit ReleaseFeedbackButton(const ClipInit& init) : PressFeedbackButton(init, true) {}
};

class RollOutFeedbackButton : public PressFeedbackButton {
 public:
  explicit RollOutFeedbackButton(const ClipInit& init) : PressFeedbackButton(init, false) {}
};

}  // namespace pomrin
