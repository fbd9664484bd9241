#pragma once
// The small clips of the growth screen that end an animation or open a panel:
//   AbsorbClip     `シンボル58_270`  frame 28 ends the item's absorb animation
//   ReactionClip   `シンボル112_35`  frame 20 lets the girl choose again; 21 returns to 20
//   FirstRunHint   `シンボル689_151` the first-run hint `tyu1`
//   LevelUpClip    `シンボル918_158` the level-up clip `exmc`
//   EntryShimmer   `シンボル316_12`  the entry shimmer with its sound

#include "engine/clip.h"
#include "engine/timer.h"

namespace pomrin {

class AbsorbClip : public Clip {
 public:
  explicit AbsorbClip(const ClipInit& init);
};

class ReactionClip : public Clip {
 public:
  explicit ReactionClip(const ClipInit& init);
};

class FirstRunHint : public Clip {
 public:
  static constexpr ChildNeed kChildren[] = {{"cmwind_btn"}};
  explicit FirstRunHint(const ClipInit& init);
};

class LevelUpClip : public Clip {
 public:
  explicit LevelUpClip(const ClipInit& init);
  int k = 0;  // 100 ms steps of the hold

 private:
  void start();
  void check();
  Timer timer_;
};

class EntryShimmer : public Clip {
 public:
  explicit EntryShimmer(const ClipInit& init);
};

}  // namespace pomrin
