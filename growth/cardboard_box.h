#pragma once
// The box with the girl (`ダンボール箱_19`, the growth screen's `dBox`): she wanders in
// the lower band of the screen, drawn smaller near its top, breathes while she stands
// still, and reacts to swipes.

#include <cstdint>

#include "engine/child_ref.h"
#include "engine/clip.h"

namespace pomrin {

class CardboardBox : public Clip {
 public:
  explicit CardboardBox(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"zm", ChildNeed::Clip}, {"hitMc"}};

  int moveX = 1, moveY = 1;  // units per tick, each -1, 0 or 1
  int count = 0;             // ticks left in the current action
  bool dflag = true;         // she may choose a new action (false while reacting)

  // Her idle breath on tick: the height of her standing pose against its rest, 1 .. 1.012.
  static double breath(int64_t tick);

  void Pause();
  void unPause();
  bool wandering() const;

  Clip* zm() const;  // the look clip
  Clip* k1() const;  // the pose clip of the current look
  Node* hitMc() const { return child("hitMc"); }

 private:
  void wander();

  ChildRef<Clip> zm_{"zm"}, k1_{"k1"};
};

}  // namespace pomrin
