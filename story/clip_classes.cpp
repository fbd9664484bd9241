// The clip classes of this folder, by the linkage names of their symbols.
#include "shell/clip_classes.h"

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
  c.add<AdvanceClip>("シンボル1055_245");
  c.add<AdvanceClip>("StoryOpeningWipe");
  c.add<EpilogueClosingPicture>("シンボル1066_258");
  c.add<DialogueBox>("シンボル526_5");
  c.add<NextIndicator>("シンボル527_6");
  c.add<Epilogue>("シンボル1059_257");
  c.add<HelpPanel>("シンボル696_223");
  c.add<Opening>("シンボル516_3");
  c.add<OpeningTransition>("シンボル703_4");
  c.add<SceneEffect>("シンボル974_225");
  c.add<SceneTransition>("シンボル644_221");
  c.add<SceneTransition>("シンボル706_243");
  // One class behind all sixteen event scenes.
  for (const EventSceneInfo& s : eventScenes()) c.add<EventScene>(s.linkage);
}

}  // namespace pomrin
