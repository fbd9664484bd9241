// The clip classes of this folder, by the linkage names of their symbols, and the
// game's registry built from every folder's list.
#include "shell/clip_classes.h"

#include "shell/main_timeline.h"
#include "shell/startup_clip.h"

namespace pomrin {

void addShellClasses(ClipClasses& c) {
  POMRIN_ADD_CLIP_CLASS(c, MainTimeline, "MainTimeline");
  POMRIN_ADD_CLIP_CLASS(c, StartupClip, "シンボル768_1");
}

const ClipClasses& gameClipClasses() {
  static const ClipClasses classes = [] {
    ClipClasses c;
    addShellClasses(c);
    addGrowthClasses(c);
    addStoryClasses(c);
    addCollectionClasses(c);
    addSettingsClasses(c);
    addOutsideClasses(c);
    return c;
  }();
  return classes;
}

}  // namespace pomrin
