// The clip classes of this folder, by the linkage names of their symbols.
#include "shell/clip_classes.h"

#include "settings/press_feedback_button.h"
#include "story/advance_clip.h"
#include "story/dialogue_box.h"
#include "story/epilogue.h"
#include "story/event_scene.h"
#include "story/help_panel.h"
#include "story/opening.h"
#include "story/opening_transition.h"
#include "story/scene_effect.h"
#include "story/scene_transition.h"

namespace pomrin {

void addStoryClasses(ClipClasses& c) {
  POMRIN_ADD_CLIP_CLASS(c, AdvanceClip, "シンボル1055_245");
  POMRIN_ADD_CLIP_CLASS(c, AdvanceClip, "StoryOpeningWipe");
  POMRIN_ADD_CLIP_CLASS(c, EpilogueClosingPicture, "シンボル1066_258");
  POMRIN_ADD_CLIP_CLASS(c, DialogueBox, "シンボル526_5");
  POMRIN_ADD_CLIP_CLASS(c, NextIndicator, "シンボル527_6");
  POMRIN_ADD_CLIP_CLASS(c, Epilogue, "シンボル1059_257");
  POMRIN_ADD_CLIP_CLASS(c, HelpPanel, "シンボル696_223");
  POMRIN_ADD_CLIP_CLASS(c, Opening, "シンボル516_3");
  POMRIN_ADD_CLIP_CLASS(c, OpeningTransition, "シンボル703_4");
  POMRIN_ADD_CLIP_CLASS(c, SceneEffect, "シンボル974_225");
  POMRIN_ADD_CLIP_CLASS(c, SceneTransition, "シンボル644_221");
  POMRIN_ADD_CLIP_CLASS(c, SceneTransition, "シンボル706_243");
  // The event scenes' choice buttons show their pressed look while held.
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "cubtnMc");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "pabtnMc");
  POMRIN_ADD_CLIP_CLASS(c, ReleaseFeedbackButton, "cobtnMc");
  // One class behind all sixteen event scenes; each finds its row of the story graph
  // (assets/config/scenes.json) by its symbol.
  for (const char* linkage :
       {"シンボル560_220", "シンボル563_228", "シンボル571_233", "シンボル594_238",
        "シンボル565_229", "シンボル583_234", "シンボル595_239", "シンボル567_230",
        "シンボル587_235", "シンボル598_240", "シンボル575_231", "シンボル590_236",
        "シンボル599_241", "シンボル578_232", "シンボル591_237", "シンボル640_242"})
    POMRIN_ADD_CLIP_CLASS(c, EventScene, linkage);
}

}  // namespace pomrin
