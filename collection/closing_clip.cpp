/*
 * Plays to frame 90, then waits for one release on the stage and chooses the next screen by the
 * endn value read when that wait began.
 */
#include "collection/closing_clip.h"

#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

ClosingClip::ClosingClip(const ClipInit& init) : Clip(init) {
  script(90, [this] {
    stop();
    Game& game = gameOf(*this);
    endn = game.openSave(game.config().appId).getInt(key::endn);
    stage().onStageRelease(*this, "MouseUp", [this] { MouseUp(); });
  });
}

void ClosingClip::MouseUp() {
  stage().offStageRelease(*this, "MouseUp");
  rootOf(*this).gotoScreen(endn == 9 ? "ending2" : "ending");
}

}  // namespace pomrin
