#include "settings/press_feedback_button.h"

#include "shell/game.h"

namespace pomrin {

POMRIN_CLIP_CLASS(ReleaseFeedbackButton, "シンボル1040_211");
POMRIN_CLIP_CLASS(RollOutFeedbackButton, "シンボル524_222");
// The growth screen's buttons and the windows' close button.
POMRIN_CLIP_CLASS(ReleaseFeedbackButton, "GrowthAlbumButton");
POMRIN_CLIP_CLASS(ReleaseFeedbackButton, "GrowthSetupButton");
POMRIN_CLIP_CLASS(ReleaseFeedbackButton, "GrowthOfferButton");
POMRIN_CLIP_CLASS(ReleaseFeedbackButton, "CloseButton");
// The settings screen's link and back buttons.
POMRIN_CLIP_CLASS(ReleaseFeedbackButton, "SettingsReviewButton");
POMRIN_CLIP_CLASS(ReleaseFeedbackButton, "SettingsSiteButton");
POMRIN_CLIP_CLASS(ReleaseFeedbackButton, "SettingsBackButton");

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
    if (AudioService* a = gameOf(*this).services().audio) a->playEffect("ClickSE");
    unlisten(PointerEvent::Press, *this, "press");
    gotoAndStop("on");
  });
}

void PressFeedbackButton::disarmOn() {
  unlisten(PointerEvent::Release, *this, "release");
  unlisten(PointerEvent::RollOut, *this, "rollOut");
}

}  // namespace pomrin
