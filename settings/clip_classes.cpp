// The clip classes of this folder, by the linkage names of their symbols.
#include "shell/clip_classes.h"

#include "settings/music_players.h"
#include "settings/press_feedback_button.h"
#include "settings/settings_screen.h"

namespace pomrin {

void addSettingsClasses(ClipClasses& c) {
  c.add<MainMusicPlayer>("シンボル642_8");
  c.add<FeverMusicPlayer>("シンボル766_9");
  c.add<ReleaseFeedbackButton>("シンボル1040_211");
  c.add<RollOutFeedbackButton>("シンボル524_222");
  // The growth screen's buttons and the windows' close button.
  c.add<ReleaseFeedbackButton>("GrowthAlbumButton");
  c.add<ReleaseFeedbackButton>("GrowthSetupButton");
  c.add<ReleaseFeedbackButton>("GrowthOfferButton");
  c.add<ReleaseFeedbackButton>("CloseButton");
  // The settings screen's link and back buttons.
  c.add<ReleaseFeedbackButton>("SettingsReviewButton");
  c.add<ReleaseFeedbackButton>("SettingsSiteButton");
  c.add<ReleaseFeedbackButton>("SettingsBackButton");
  c.add<SettingsScreen>("シンボル197_214");
}

}  // namespace pomrin
