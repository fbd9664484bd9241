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

// Ties linkage names to the C++ classes that run them. Several names may share a class, but a
// symbol has to stay bound to the class its users ask for: AlbumScreen fetches its pages as
// AlbumPage and its indicator as PageIndicator.
void addCollectionClasses(ClipClasses& c) {
  // The three pages share AlbumPage's code and differ in their constructor arguments: first
  // picture 1, 13 and 25, with 12, 12 and 1 icons.
  POMRIN_ADD_CLIP_CLASS(c, AlbumPage1, "シンボル651_166");
  POMRIN_ADD_CLIP_CLASS(c, AlbumPage2, "シンボル652_179");
  POMRIN_ADD_CLIP_CLASS(c, AlbumPage3, "シンボル667_192");
  POMRIN_ADD_CLIP_CLASS(c, AlbumScreen, "シンボル92_165");
  // The album's buttons: back, the two arrows, and the viewer's detail and bonus buttons.
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "AlbumBackButton");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "AlbumNextButton");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "AlbumPrevButton");
  POMRIN_ADD_CLIP_CLASS(c, ClosingClip, "シンボル984_246");
  // One class serves nine symbols: the constructor looks up its row of the scene table by the
  // symbol's name and dereferences the result, so a name added here needs a row there too.
  POMRIN_ADD_CLIP_CLASS(c, EndingScene, "シンボル684_244");
  POMRIN_ADD_CLIP_CLASS(c, EndingScene, "シンボル685_247");
  POMRIN_ADD_CLIP_CLASS(c, EndingScene, "シンボル686_248");
  POMRIN_ADD_CLIP_CLASS(c, EndingScene, "シンボル687_249");
  POMRIN_ADD_CLIP_CLASS(c, EndingScene, "シンボル688_250");
  POMRIN_ADD_CLIP_CLASS(c, EndingScene, "シンボル602_251");
  POMRIN_ADD_CLIP_CLASS(c, EndingScene, "シンボル604_252");
  POMRIN_ADD_CLIP_CLASS(c, EndingScene, "シンボル606_253");
  POMRIN_ADD_CLIP_CLASS(c, EndingScene, "シンボル1026_254");
  // The buttons of this screen and of the epilogue: press-feedback looks.
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "EndingReviewButton");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "EndingLaterButton");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "EndingAgainButton");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "EpilogueChoiceCuButton");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "EpilogueChoicePaButton");
  POMRIN_ADD_CLIP_CLASS(c, EndingScreen, "シンボル637_255");
  POMRIN_ADD_CLIP_CLASS(c, PageIndicator, "シンボル199_194");
  POMRIN_ADD_CLIP_CLASS(c, PictureViewer, "シンボル376_198");
  // Finds the viewer by casting its parent to PictureViewer, so its click closes the viewer only
  // when it is placed directly on it.
  POMRIN_ADD_CLIP_CLASS(c, PictureBackButton, "シンボル675_212");
  POMRIN_ADD_CLIP_CLASS(c, DetailCloser, "シンボル1044_200");
  POMRIN_ADD_CLIP_CLASS(c, BonusButton, "シンボル1064_210");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "AlbumDetailButton");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "AlbumBonusPress");
}

}  // namespace pomrin
