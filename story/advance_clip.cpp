/*
 * Each clip scripts its own last frame, so its length comes from the layout, not from a number
 * here.
 */
#include "story/advance_clip.h"

#include "engine/stage.h"

namespace pomrin {

AdvanceClip::AdvanceClip(const ClipInit& init) : Clip(init) {
  script(totalFrames(), [this] {
    stop();
    if (Clip* holder = parentClip()) holder->nextFrame();
  });
}

EpilogueClosingPicture::EpilogueClosingPicture(const ClipInit& init) : Clip(init) {
  script(totalFrames(), [this] {
    stop();
    stage().onStageRelease(*this, "MouseUp", [this] { MouseUp(); });
  });
}

void EpilogueClosingPicture::MouseUp() {
  // Removed first, so a single release moves the epilogue only once.
  stage().offStageRelease(*this, "MouseUp");
  if (Clip* epilogue = parentClip()) epilogue->gotoAndStop("end3");
}

}  // namespace pomrin
