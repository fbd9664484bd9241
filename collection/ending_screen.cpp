#include "collection/ending_screen.h"

#include "outside/link_settings.h"
#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

POMRIN_CLIP_CLASS(PressLookButton, "シンボル1070_262");
POMRIN_CLIP_CLASS(PressLookButton, "シンボル1071_263");
POMRIN_CLIP_CLASS(PressLookButton, "シンボル1072_264");
POMRIN_CLIP_CLASS(PressLookButton, "シンボル1073_265");
POMRIN_CLIP_CLASS(PressLookButton, "シンボル1074_266");
POMRIN_CLIP_CLASS(EndingScreen, "シンボル637_255");

PressLookButton::PressLookButton(const ClipInit& init) : Clip(init) {
  script("off", [this] { enterOff(); });
  script("on", [this] { enterOn(); });
}

void PressLookButton::enterOff() {
  stop();
  listen(PointerEvent::Press, *this, "press", [this] {
    unlisten(PointerEvent::Press, *this, "press");
    if (AudioService* audio = gameOf(*this).services().audio) audio->playEffect("ClickSE");
    gotoAndStop("on");
  });
}

void PressLookButton::enterOn() {
  stop();
  listen(PointerEvent::Release, *this, "release", [this] { back(); });
  listen(PointerEvent::RollOut, *this, "rollOut", [this] { back(); });
}

void PressLookButton::back() {
  unlisten(PointerEvent::Release, *this, "release");
  unlisten(PointerEvent::RollOut, *this, "rollOut");
  gotoAndStop("off");
}

EndingScreen::EndingScreen(const ClipInit& init) : Clip(init) {
  script(1, [this] { reviewRequest(); });
  script(2, [this] { playAgain(); });
}

void EndingScreen::reviewRequest() {
  stop();
  Game& game = gameOf(*this);
  appid = game.config().appId;
  so = &game.openSave(appid);
  so->storyReset();
  child("rebBtn")->listen(PointerEvent::Click, *this, "rebBtnClick", [this] { rebBtnClick(); });
  child("cmwd_btn")->listen(PointerEvent::Click, *this, "Click_cmwd", [this] { Click_cmwd(); });
}

void EndingScreen::rebBtnClick() {
  openLink(*this, Link::Review);
  if (Node* reb = child("rebBtn")) reb->unlisten(PointerEvent::Click, *this, "rebBtnClick");
  gotoAndStop(2);
}

void EndingScreen::Click_cmwd() {
  if (Node* later = child("cmwd_btn")) later->unlisten(PointerEvent::Click, *this, "Click_cmwd");
  if (Node* reb = child("rebBtn")) reb->unlisten(PointerEvent::Click, *this, "rebBtnClick");
  gotoAndStop(2);
}

void EndingScreen::playAgain() {
  stop();
  child("serect1Btn")->listen(PointerEvent::Click, *this, "Click_cmw", [this] { Click_cmw(); });
}

void EndingScreen::Click_cmw() {
  if (Node* again = child("serect1Btn")) again->unlisten(PointerEvent::Click, *this, "Click_cmw");
  so->setFlag("endf", true);
  so->flush();
  rootOf(*this).gotoScreen("op");
}

}  // namespace pomrin
