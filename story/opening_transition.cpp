#include "story/opening_transition.h"

namespace pomrin {

POMRIN_CLIP_CLASS(OpeningTransition, "シンボル703_4");

OpeningTransition::OpeningTransition(const ClipInit& init) : Clip(init) {
  script(60, [this] {
    stop();
    if (Clip* opening = parentClip()) opening->nextFrame();
  });
}

}  // namespace pomrin
