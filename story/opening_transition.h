#pragma once
// The opening's transition `シンボル703_4` on frame 1 of the opening: the lid of her
// box opens over 60 frames; on its 60th it stops and moves the opening one frame
// forward, to the first line. Releases during it do nothing.

#include "engine/clip.h"

namespace pomrin {

class OpeningTransition : public Clip {
 public:
  explicit OpeningTransition(const ClipInit& init);
};

}  // namespace pomrin
