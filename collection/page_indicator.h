#pragma once
// The album's page indicator `st` (class `シンボル199_194`): three frames, one per page,
// holding the arrow buttons `leftBtn` (to the next page) and `rightBtn` (to the previous
// one). Each frame stops and shows only the arrows that lead inward: frame 1 hides
// `rightBtn`, frame 3 hides `leftBtn`, frame 2 shows both. The album keeps it on its page.

#include "engine/clip.h"

namespace pomrin {

class PageIndicator : public Clip {
 public:
  explicit PageIndicator(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"leftBtn"}, {"rightBtn"}};

 private:
  void show(bool left, bool right);
};

}  // namespace pomrin
