#pragma once
// The rising "UP!" sparkle of an event scene's branch (class シンボル974_225): plays by
// itself for 41 ticks, with the sound `upSE` on its 10th, and stops on its 41st.

#include "engine/clip.h"

namespace pomrin {

class SceneEffect : public Clip {
 public:
  explicit SceneEffect(const ClipInit& init);
};

}  // namespace pomrin
