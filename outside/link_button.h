#pragma once
// The two buttons that open a link by themselves: the growth screen's `lineBtn`
// (class `シンボル1553コピー_18`, the messaging-service account) and the settings
// screen's `pBtn` (class `シンボル157_218`, the privacy policy of the running system).
// The screens that hold them attach nothing to them.
//
// Frames "off" (1) and "on" (2). Entering "off" stops there and arms the press
// handler; a press disarms it, opens the link (`seni`) and moves to "on" (no click
// sound); entering "on" stops there and arms a release and a roll-out handler; either
// of them disarms them and moves back to "off".

#include "engine/clip.h"
#include "outside/link_settings.h"

namespace pomrin {

class LinkButton : public Clip {
 public:
  LinkButton(const ClipInit& init, Link link);

  // Opens the button's link.
  void seni();

 private:
  void enterOff();
  void enterOn();
  void back();

  Link link_;
};

// `lineBtn`: the maker's account on the messaging service.
class AccountLinkButton : public LinkButton {
 public:
  explicit AccountLinkButton(const ClipInit& init) : LinkButton(init, Link::Account) {}
};

// `pBtn`: the privacy policy.
class PrivacyLinkButton : public LinkButton {
 public:
  explicit PrivacyLinkButton(const ClipInit& init) : LinkButton(init, Link::Privacy) {}
};

}  // namespace pomrin
