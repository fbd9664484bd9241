#pragma once
// The small life of her portrait in a story scene, chosen from the tick alone so that every
// run draws the same thing: she blinks every 1.3 .. 2 s (eyes closed for 3 ticks), her
// mouth opens and closes every 3 ticks while the dialogue box types, and she gives a small
// hop when her face changes. The art has two frames of every portrait for it:
// `<portrait>_blink` (eyes closed) and `<portrait>_talk` (mouth open).

#include <cstdint>
#include <limits>
#include <string_view>

namespace pomrin {

// What the portrait shows on one tick.
struct PortraitPose {
  std::string_view frame;  // "" (the portrait as it is), "_blink" or "_talk"
  double dy = 0;           // offset from its place, stage units, negative is up
};

class PortraitMotion {
 public:
  // Ticks of one blink cycle; every window of 2 s (60 ticks) holds at least one blink.
  static constexpr int kBlinkCycle = 202;
  static constexpr int kBlinkTicks = 3;
  // Ticks the mouth stays open, then closed, while a line is typed.
  static constexpr int kMouthTicks = 3;

  // Her face changed on tick: a hop starts there.
  void faceChanged(int64_t tick) { hopStart_ = tick; }
  // The pose on tick; typing is true while the dialogue box is still typing the line.
  PortraitPose at(int64_t tick, bool typing) const;
  // True while a hop started by faceChanged is still in the air on tick.
  bool hopping(int64_t tick) const;

 private:
  int64_t hopStart_ = std::numeric_limits<int64_t>::min() / 2;
};

}  // namespace pomrin
