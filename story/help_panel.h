#pragma once
// The help panel about the choice in the first scene (instance `tyu2`, class
// シンボル696_223): frame 1 hidden, frame 2 shown with its close button `cmwind_btn`.
// Closing plays `ClickSE` and returns the panel to frame 1.

#include "engine/clip.h"

namespace pomrin {

class HelpPanel : public Clip {
 public:
  explicit HelpPanel(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"cmwind_btn"}};
};

}  // namespace pomrin
