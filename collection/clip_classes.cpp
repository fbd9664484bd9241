// The clip classes of this folder, by the linkage names of their symbols.
#include "shell/clip_classes.h"

#include "collection/album_page.h"
#include "collection/album_screen.h"
#include "collection/closing_clip.h"
#include "collection/ending_scene.h"
#include "collection/ending_screen.h"
#include "collection/page_indicator.h"
#include "collection/picture_viewer.h"
#include "settings/press_feedback_button.h"

namespace pomrin {

void addCollectionClasses(ClipClasses& c) {
  c.add<AlbumPage1>("シンボル651_166");
  c.add<AlbumPage2>("シンボル652_179");
  c.add<AlbumPage3>("シンボル667_192");
  c.add<AlbumScreen>("シンボル92_165");
  // The album's buttons: back, the two arrows, and the viewer's detail and bonus buttons.
  c.add<ReleaseFeedbackButton>("AlbumBackButton");
  c.add<ReleaseFeedbackButton>("AlbumNextButton");
  c.add<ReleaseFeedbackButton>("AlbumPrevButton");
  c.add<ClosingClip>("シンボル984_246");
  c.add<EndingSceneOf<1>>("シンボル684_244");
  c.add<EndingSceneOf<2>>("シンボル685_247");
  c.add<EndingSceneOf<3>>("シンボル686_248");
  c.add<EndingSceneOf<4>>("シンボル687_249");
  c.add<EndingSceneOf<5>>("シンボル688_250");
  c.add<EndingSceneOf<6>>("シンボル602_251");
  c.add<EndingSceneOf<7>>("シンボル604_252");
  c.add<EndingSceneOf<8>>("シンボル606_253");
  c.add<EndingSceneOf<9>>("シンボル1026_254");
  // The buttons of this screen and of the epilogue: press-feedback looks.
  c.add<ReleaseFeedbackButton>("EndingReviewButton");
  c.add<ReleaseFeedbackButton>("EndingLaterButton");
  c.add<ReleaseFeedbackButton>("EndingAgainButton");
  c.add<ReleaseFeedbackButton>("EpilogueChoiceCuButton");
  c.add<ReleaseFeedbackButton>("EpilogueChoicePaButton");
  c.add<EndingScreen>("シンボル637_255");
  c.add<PageIndicator>("シンボル199_194");
  c.add<PictureViewer>("シンボル376_198");
  c.add<PictureBackButton>("シンボル675_212");
  c.add<DetailCloser>("シンボル1044_200");
  c.add<BonusButton>("シンボル1064_210");
  c.add<ReleaseFeedbackButton>("AlbumDetailButton");
  c.add<ReleaseFeedbackButton>("AlbumBonusPress");
}

}  // namespace pomrin
