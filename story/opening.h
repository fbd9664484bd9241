#pragma once
// The opening `シンボル516_3` on screen `op`: how the story begins, in fourteen lines,
// then a fresh play-through.
//
// Frames: 1 the transition `シンボル703_4` (it moves the opening on after 60 frames);
// 2..15 one line each (assets/story/op.json "lines"); 16 the closing frame: stop, the
// root clip's `opf` = false, the story reset with its flush, the root clip to `game`.
// Nothing is written before frame 16, and `ft` is never written here.

#include <string>

#include "story/story_clip.h"

namespace pomrin {

class SaveRecord;

class Opening : public StoryClip {
 public:
  explicit Opening(const ClipInit& init);

  static constexpr int kLines = 14;
  static constexpr int kFrames = 16;
  // Her look in the opening: the small girl of the box.
  static constexpr int kLook = 1;

  std::string appid;
  SaveRecord* so = nullptr;
  // The root clip (the opening sits directly on its `op` frame).
  NodeId parentObject;

 private:
  void finish();
};

}  // namespace pomrin
