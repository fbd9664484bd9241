#include "story/portrait_motion.h"

#include <array>

namespace pomrin {
namespace {

// Ticks between the starts of two blinks, in turn; they add up to one cycle. Uneven, so
// the blinking does not look mechanical.
constexpr std::array<int, 4> kBlinkGaps = {54, 40, 60, 48};
static_assert(kBlinkGaps[0] + kBlinkGaps[1] + kBlinkGaps[2] + kBlinkGaps[3] ==
              PortraitMotion::kBlinkCycle);

// The hop after a face change: offset per tick since the change, stage units.
constexpr std::array<double, 7> kHop = {-5, -9, -10, -8, -5, -2, 0};

bool blinking(int64_t tick) {
  int64_t t = tick % PortraitMotion::kBlinkCycle;
  if (t < 0) t += PortraitMotion::kBlinkCycle;
  // each gap ends with the eyes shut
  for (int gap : kBlinkGaps) {
    if (t < gap) return t >= gap - PortraitMotion::kBlinkTicks;
    t -= gap;
  }
  return false;
}

}  // namespace

bool PortraitMotion::hopping(int64_t tick) const {
  return tick >= hopStart_ && tick - hopStart_ < static_cast<int64_t>(kHop.size());
}

PortraitPose PortraitMotion::at(int64_t tick, bool typing) const {
  PortraitPose pose;
  if (hopping(tick)) pose.dy = kHop[static_cast<size_t>(tick - hopStart_)];
  if (blinking(tick)) {
    pose.frame = "_blink";
  } else if (typing && (tick / kMouthTicks) % 2 == 0) {
    pose.frame = "_talk";
  }
  return pose;
}

}  // namespace pomrin
