#include "collection/page_indicator.h"

namespace pomrin {

PageIndicator::PageIndicator(const ClipInit& init) : Clip(init) {
  script(1, [this] { show(true, false); });
  script(2, [this] { show(true, true); });
  script(3, [this] { show(false, true); });
}

void PageIndicator::show(bool left, bool right) {
  stop();
  if (Node* b = child("leftBtn")) b->visible = left;
  if (Node* b = child("rightBtn")) b->visible = right;
}

}  // namespace pomrin
