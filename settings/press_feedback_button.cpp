/*
 * Switches a button between its idle and pressed frames by swapping listeners: the "off" script
 * arms the press, the press disarms itself and goes to "on", and the "on" script arms the events
 * that lead back.
 */
#include "settings/press_feedback_button.h"

#include "shell/game.h"

namespace pomrin {

PressFeedbackButton::PressFeedbackButton(const ClipInit& init, bool releaseRestores)
    : Clip(init), releaseRestores_(releaseRestores) {
  script("off", [this] {
    stop();
    armPress();
  });
  script("on", [this] {
    stop();
    auto restore = [this] {
      disarmOn();
      gotoAndStop("off");
    };
    if (releaseRestores_) listen(PointerEvent::Release, *this, "release", restore);
    listen(PointerEvent::RollOut, *this, "rollOut", restore);
  });
}

void PressFeedbackButton::armPress() {
  listen(PointerEvent::Press, *this, "press", [this] {
    gameOf(*this).services().audio->playEffect("ClickSE");
    unlisten(PointerEvent::Press, *this, "press");
    gotoAndStop("on");
  });
}

// Both go, whichever fired, so neither is left listening on the idle frame.
void PressFeedbackButton::disarmOn() {
  unlisten(PointerEvent::Release, *this, "release");
  unlisten(PointerEvent::RollOut, *this, "rollOut");
}

}  // namespace pomrin
