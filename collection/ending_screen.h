#pragma once
// The screen `ending` (class `シンボル637_255`), shown after an ending scene while not
// all nine endings have been seen.
//
// Frame 1, the review request: on entry stop, the story reset with its flush (stored
// before any press), then `rebBtn` (opens the store review page of the running system,
// then frame 2) and `cmwd_btn` (frame 2 without opening anything). Frame 2: the
// play-again button `serect1Btn` stores `endf` = true, flushes and moves the root clip
// to `op`: the opening starts the next play-through. On both frames the picture `heroine`
// shows her in the look of the ending just reached (read before the story reset): small
// beside the review buttons, large over the meadow.
//
// Its buttons and the epilogue's (symbols EndingReviewButton, EndingLaterButton,
// EndingAgainButton, EpilogueChoiceCuButton, EpilogueChoicePaButton) are press-feedback
// buttons (settings/press_feedback_button.h); their actions belong to the screens.

#include <string>

#include "engine/clip.h"

namespace pomrin {

class SaveRecord;

class EndingScreen : public Clip {
 public:
  explicit EndingScreen(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {
      {"rebBtn"}, {"cmwd_btn"}, {"heroine", ChildNeed::Picture}, {"serect1Btn"}};

  std::string appid;
  SaveRecord* so = nullptr;
  // The ending just reached (scene id 17..25, else 1): frame 2 shows her in its look.
  int look = 1;

  void Click_cmw();

 private:
  void reviewRequest();
  void playAgain();
};

}  // namespace pomrin
