#include "story/scene_transition.h"

#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

SceneTransition::SceneTransition(const ClipInit& init)
    : Clip(init), sound(init.def.name == "シンボル706_243" ? "henSE" : "Aura") {
  script(10, [this] { gameOf(*this).services().audio->playEffect(sound); });
  script(30, [this] {
    stop();
    rootOf(*this).need<Clip>("bgmc").gotoAndStop(1);
    if (Clip* scene = parentClip()) scene->nextFrame();
  });
}

}  // namespace pomrin
