#pragma once
// The screen `ending` (class `シンボル637_255`), shown after an ending scene while not
// all nine endings have been seen.
//
// Frame 1, the review request: on entry stop, the story reset with its flush (stored
// before any press), then `rebBtn` (opens the store review page of the running system,
// then frame 2) and `cmwd_btn` (frame 2 without opening anything). Frame 2: the
// play-again button `serect1Btn` stores `endf` = true, flushes and moves the root clip
// to `op`: the opening starts the next play-through.
//
// PressLookButton: the look of the buttons of this screen and of the epilogue
// (symbols `シンボル1070_262` review, `シンボル1071_263` later, `シンボル1072_264`
// play again, `シンボル1073_265` / `シンボル1074_266` the epilogue's choices): frames
// "off" and "on"; a press shows "on" with the click sound, a release or roll-out
// "off". The action of a button belongs to the screen that holds it.

#include <string>

#include "engine/clip.h"

namespace pomrin {

class SaveRecord;

class PressLookButton : public Clip {
 public:
  explicit PressLookButton(const ClipInit& init);

 private:
  void enterOff();
  void enterOn();
  void back();
};

class EndingScreen : public Clip {
 public:
  explicit EndingScreen(const ClipInit& init);

  std::string appid;
  SaveRecord* so = nullptr;

  void rebBtnClick();
  void Click_cmwd();
  void Click_cmw();

 private:
  void reviewRequest();
  void playAgain();
};

}  // namespace pomrin
