/*
 * Moves the root clip between screens, at once when the content is ready and otherwise later:
 * gotoScreen keeps the label in waiting_, and stillWaiting, asked by Game::step before it ticks,
 * makes the move.
 */
#include "shell/main_timeline.h"

#include "engine/check.h"
#include "engine/stage.h"
#include "shell/game.h"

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

void MainTimeline::gotoScreen(const std::string& label) {
  ContentService& content = *gameOf(*this).services().content;
  if (content.ready(label)) {
    // Drops an older wait, which would otherwise move the clip away again later.
    waiting_.clear();
    gotoAndStop(label);
    return;
  }
  waiting_ = label;
  content.want(label);
}

bool MainTimeline::stillWaiting() {
  if (waiting_.empty()) return false;
  if (!gameOf(*this).services().content->ready(waiting_)) return true;
  const std::string label = std::move(waiting_);
  // A moved-from string may still hold text, which would count as a move still waiting.
  waiting_.clear();
  Stage::Scope scope(stage());
  gotoAndStop(label);
  return false;
}

MainTimeline& rootOf(const Node& node) { return static_cast<MainTimeline&>(node.root()); }

}  // namespace pomrin
