#pragma once
// The growth screen's moments, drawn by their timelines:
//   AbsorbPop    `AbsorbPop`   the burst and the floating "+2" (or "+4") where an item is taken
//                              in; it takes itself away on its last frame
//   FeverState   `FeverState`  `feverMc`: frame 1 idle, frames 2 .. 61 loop while a fever
//                              boost runs (glowing frame, sparkle rain, the gauge `gauge`)

#include <string>

#include "engine/clip.h"
#include "engine/symbol.h"

namespace pomrin {

class AbsorbPop : public Clip {
 public:
  explicit AbsorbPop(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"gain", ChildNeed::Text},
                                            {"gainShadow", ChildNeed::Text}};
  // Writes the experience shown ("+" and the amount) into both of its texts.
  void showGain(int amount);
  static constexpr int kLastFrame = 30;
};

class FeverState : public Clip {
 public:
  explicit FeverState(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"gauge"}};
  // Starts the loop (if idle) and sets the gauge to the part of the boost left, 0 .. 1.
  void running(double left);
  // Back to idle.
  void idle();
  static constexpr int kLoopFirst = 2, kLoopLast = 61;
};

}  // namespace pomrin
