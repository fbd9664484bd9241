/*
 * Looks up its symbol's sound once, at construction, then lets two frame scripts play it and
 * advance the parent scene when the transition ends.
 */
#include "story/scene_transition.h"

#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

SceneTransition::SceneTransition(const ClipInit& init)
    : Clip(init), sound(gameOf(*this).scenes().transitionSound(init.def.name)) {
  script(10, [this] { gameOf(*this).services().audio->playEffect(sound); });
  script(30, [this] {
    stop();
    rootOf(*this).need<Clip>("bgmc").gotoAndStop(1);
    if (Clip* scene = parentClip()) scene->nextFrame();
  });
}

}  // namespace pomrin
