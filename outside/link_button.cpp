/*
 * Opens a link on press and uses two labelled frames as the button's up and down looks, each
 * arming the handlers that lead to the other.
 */
#include "outside/link_button.h"

namespace pomrin {

LinkButton::LinkButton(const ClipInit& init, Link link) : Clip(init), link_(link) {
  script("off", [this] { enterOff(); });
  script("on", [this] { enterOn(); });
}

void LinkButton::seni() { openLink(*this, link_); }

void LinkButton::enterOff() {
  stop();
  listen(PointerEvent::Press, *this, "press", [this] {
    unlisten(PointerEvent::Press, *this, "press");
    seni();
    gotoAndStop("on");
  });
}

void LinkButton::enterOn() {
  stop();
  listen(PointerEvent::Release, *this, "release", [this] { back(); });
  listen(PointerEvent::RollOut, *this, "rollOut", [this] { back(); });
}

// Both handlers go together, so a release followed by a roll-out returns just once.
void LinkButton::back() {
  unlisten(PointerEvent::Release, *this, "release");
  unlisten(PointerEvent::RollOut, *this, "rollOut");
  gotoAndStop("off");
}

}  // namespace pomrin
