#include "shell/main_timeline.h"

#include "engine/check.h"
#include "engine/stage.h"

namespace pomrin {

MainTimeline::MainTimeline(const ClipInit& init) : Clip(init) {
  // Frame 1 and one frame per screen; each stops the root clip where it is.
  script(1, [this] {
    opf = true;
    stop();
  });
  for (const auto& [label, frame] : def().labels) {
    POMRIN_ASSERT(frame != 1, "a screen is not on the root clip's frame 1");
    script(frame, [this] { stop(); });
  }
}

MainTimeline& rootOf(const Node& node) { return static_cast<MainTimeline&>(node.root()); }

}  // namespace pomrin
