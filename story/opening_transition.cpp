/*
 * Steps its holder from a script on the fixed frame 60, not totalFrames().
 */
#include "story/opening_transition.h"

namespace pomrin {

OpeningTransition::OpeningTransition(const ClipInit& init) : Clip(init) {
  script(60, [this] {
    stop();
    if (Clip* opening = parentClip()) opening->nextFrame();
  });
}

}  // namespace pomrin
