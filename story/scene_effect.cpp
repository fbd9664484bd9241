/*
 * The sound hangs on a frame script, so it follows the clip's playback, not a timer.
 */
#include "story/scene_effect.h"

#include "shell/game.h"

namespace pomrin {

SceneEffect::SceneEffect(const ClipInit& init) : Clip(init) {
  script(10, [this] { gameOf(*this).services().audio->playEffect("upSE"); });
  script(41, [this] { stop(); });
}

}  // namespace pomrin
