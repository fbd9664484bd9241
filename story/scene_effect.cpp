#include "story/scene_effect.h"

#include "shell/game.h"

namespace pomrin {

POMRIN_CLIP_CLASS(SceneEffect, "シンボル974_225");

SceneEffect::SceneEffect(const ClipInit& init) : Clip(init) {
  script(10, [this] { gameOf(*this).services().audio->playEffect("upSE"); });
  script(41, [this] { stop(); });
}

}  // namespace pomrin
