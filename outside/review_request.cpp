#include "outside/review_request.h"

#include "engine/clip.h"
#include "outside/link_settings.h"

namespace pomrin {

namespace {
void disarm(Clip& holder) {
  if (Node* later = holder.child("cmwd_btn"))
    later->unlisten(PointerEvent::Click, holder, "Click_cmwd");
  if (Node* reb = holder.child("rebBtn")) reb->unlisten(PointerEvent::Click, holder, "rebBtnClick");
}
}  // namespace

void armReviewRequest(Clip& holder, int next) {
  if (Node* reb = holder.child("rebBtn")) {
    reb->listen(PointerEvent::Click, holder, "rebBtnClick", [&holder, next] {
      openLink(holder, Link::Review);
      disarm(holder);
      holder.gotoAndStop(next);
    });
  }
  if (Node* later = holder.child("cmwd_btn")) {
    later->listen(PointerEvent::Click, holder, "Click_cmwd", [&holder, next] {
      disarm(holder);
      holder.gotoAndStop(next);
    });
  }
}

}  // namespace pomrin
