#pragma once
// The closing clip `シンボル984_246` on the last frame of every ending scene: the card
// 'おしまい' plays for 90 frames with no script before frame 90 (releases during them
// do nothing). Frame 90 stops, reads `endn` from the save record and arms `MouseUp`
// on the stage; that release removes it and moves the root clip to `ending2` (the
// epilogue) once all nine endings have been seen (`endn` 9), to `ending` otherwise.

#include <cstdint>

#include "engine/clip.h"

namespace pomrin {

class ClosingClip : public Clip {
 public:
  explicit ClosingClip(const ClipInit& init);

  // The save record's `endn`, read on frame 90.
  int32_t endn = 0;

 private:
  void MouseUp();
};

}  // namespace pomrin
