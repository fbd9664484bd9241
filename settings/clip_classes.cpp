// The clip classes of this folder, by the linkage names of their symbols.
#include "shell/clip_classes.h"

#include "settings/music_players.h"
#include "settings/press_feedback_button.h"
#include "settings/settings_screen.h"
#include "settings/transfer_panel.h"

namespace pomrin {

void addSettingsClasses(ClipClasses& c) {
  POMRIN_ADD_CLIP_CLASS(c, MainMusicPlayer, "シンボル642_8");
  POMRIN_ADD_CLIP_CLASS(c, FeverMusicPlayer, "シンボル766_9");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "シンボル1040_211");
  POMRIN_ADD_CLIP_CLASS(c, RollOutFeedbackButton, "シンボル524_222");
  // The growth screen's buttons and the windows' close button.
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "GrowthAlbumButton");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "GrowthSetupButton");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "GrowthOfferButton");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "CloseButton");
  // The settings screen's link and back buttons.
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "SettingsReviewButton");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "SettingsSiteButton");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "SettingsBackButton");
  POMRIN_ADD_CLIP_CLASS(c, SettingsScreen, "シンボル197_214");
  // The transfer code's buttons and window.
  for (const char* b :
       {"SettingsCodeShowButton", "SettingsCodeEnterButton", "SettingsCopyButton",
        "SettingsPasteButton", "SettingsOkButton", "SettingsNoButton", "SettingsYesButton"})
    POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, b);
  POMRIN_ADD_CLIP_CLASS(c, TransferPanel, "SettingsTransferPanel");
}

}  // namespace pomrin
