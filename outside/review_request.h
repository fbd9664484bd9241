#pragma once
// The review request of the `ending` screen and of the epilogue's closing frame: the
// review button `rebBtn` (handler `rebBtnClick`) opens the app's store review page of
// the running system, the button `cmwd_btn` (handler `Click_cmwd`) goes on without it;
// either disarms the request and moves the clip that holds both buttons to `next`.

namespace pomrin {

class Clip;

void armReviewRequest(Clip& holder, int next);

}  // namespace pomrin
