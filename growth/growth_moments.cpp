/*
 * Frame scripts drive two timeline clips: a pop that removes itself from its parent when it ends,
 * and a fever display that loops until it is sent back to frame 1.
 */
#include "growth/growth_moments.h"

#include <algorithm>

#include "engine/node.h"

namespace pomrin {

AbsorbPop::AbsorbPop(const ClipInit& init) : Clip(init) {
  script(kLastFrame, [this] {
    stop();
    if (Node* holder = parent()) holder->removeChild(this);
  });
}

void AbsorbPop::showGain(int amount) {
  const std::string text = "+" + std::to_string(amount);
  for (const char* name : {"gain", "gainShadow"}) need<TextField>(name).setText(text);
}

FeverState::FeverState(const ClipInit& init) : Clip(init) {
  script(1, [this] { stop(); });
  script(kLoopLast, [this] { gotoAndPlay(kLoopFirst); });
}

void FeverState::running(double left) {
  // Called on each tick of a boost, so the loop starts only from frame 1.
  if (currentFrame() == 1) gotoAndPlay(kLoopFirst);
  need("gauge").scaleX = std::clamp(left, 0.0, 1.0);
}

void FeverState::idle() {
  if (currentFrame() != 1) gotoAndStop(1);
}

}  // namespace pomrin
