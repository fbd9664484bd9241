#pragma once
// One-shot animations of the story clips that move on by themselves.
//
// AdvanceClip: plays from its creation; on its last frame (frame 30) it stops and
// moves the clip that holds it one frame forward. Two looks share it: the advancing
// animation `シンボル1055_245` (three bouncing dots: the ending scenes' pause frame,
// the epilogue's line-free frame 21) and the scene opening transition `StoryOpeningWipe`
// (soft circles closing and opening: frame 1 of the ending scenes and of the epilogue).
//
// EpilogueClosingPicture `シンボル1066_258`: the closing picture on frame 24 of the
// epilogue; plays 90 frames, then stops and waits for a release anywhere on the stage;
// that release removes its handler and moves the epilogue to its label "end3".

#include "engine/clip.h"

namespace pomrin {

class AdvanceClip : public Clip {
 public:
  explicit AdvanceClip(const ClipInit& init);
};

class EpilogueClosingPicture : public Clip {
 public:
  explicit EpilogueClosingPicture(const ClipInit& init);

 private:
  void MouseUp();
};

}  // namespace pomrin
