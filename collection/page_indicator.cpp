/*
 * Sets both arrows on each of its three frames, so the outcome does not depend on the frame shown
 * before.
 */
#include "collection/page_indicator.h"

namespace pomrin {

PageIndicator::PageIndicator(const ClipInit& init) : Clip(init) {
  script(1, [this] { show(true, false); });
  script(2, [this] { show(true, true); });
  script(3, [this] { show(false, true); });
}

void PageIndicator::show(bool left, bool right) {
  stop();
  need("leftBtn").visible = left;
  need("rightBtn").visible = right;
}

}  // namespace pomrin
