/*
 * Arms two click handlers on the holder's buttons that share one way out: disarm both, then move
 * to the given frame.
 */
#include "outside/review_request.h"

#include "engine/clip.h"
#include "outside/link_settings.h"

namespace pomrin {

namespace {
// Both listeners go whichever button was clicked, so the other cannot move the holder a second
// time.
void disarm(Clip& holder) {
  holder.need("cmwd_btn").unlisten(PointerEvent::Click, holder, "Click_cmwd");
  holder.need("rebBtn").unlisten(PointerEvent::Click, holder, "rebBtnClick");
}
}  // namespace

void armReviewRequest(Clip& holder, int next) {
  // The holder's clip class needs both buttons.
  holder.need("rebBtn").listen(PointerEvent::Click, holder, "rebBtnClick", [&holder, next] {
    openLink(holder, Link::Review);
    disarm(holder);
    holder.gotoAndStop(next);
  });
  holder.need("cmwd_btn").listen(PointerEvent::Click, holder, "Click_cmwd", [&holder, next] {
    disarm(holder);
    holder.gotoAndStop(next);
  });
}

}  // namespace pomrin
