/*
 * The close button is wired by frame 2's script, since the panel rests on frame 1 until moved.
 */
#include "story/help_panel.h"

#include "shell/game.h"

namespace pomrin {

HelpPanel::HelpPanel(const ClipInit& init) : Clip(init) {
  script(1, [this] { stop(); });
  script(2, [this] {
    stop();
    need("cmwind_btn").listen(PointerEvent::Click, *this, "close", [this] {
      gameOf(*this).services().audio->playEffect("ClickSE");
      gotoAndStop(1);
    });
  });
}

}  // namespace pomrin
