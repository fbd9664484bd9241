#pragma once
// The opening `シンボル516_3` on screen `op`: how the story begins, in fourteen lines,
// then a fresh play-through.
//
// Frames (the layout's count L, 16 in the game's layout): 1 the transition `シンボル703_4`
// (it moves the opening on after 60 frames); 2..L-1 one line each (assets/story/op.json
// "lines"); L the closing frame: stop, the root clip's `opf` = false, the story reset
// with its flush, the root clip to `game`. Nothing is written before frame L, and `ft`
// is never written here.

#include <string>

#include "story/story_clip.h"

namespace pomrin {

class SaveRecord;

class Opening : public StoryClip {
 public:
  explicit Opening(const ClipInit& init);

  // Lines of an opening layout of `frames` frames.
  static int linesOf(int frames) { return frames - 2; }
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
