/*
 * Shows two steps after an ending: a review request on frame 1 and a play-again button on frame 2.
 * Frame 1 has to run first, because it sets look and so, which frame 2 and its click use.
 */
#include "collection/ending_screen.h"

#include "outside/review_request.h"
#include "settings/press_feedback_button.h"
#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

EndingScreen::EndingScreen(const ClipInit& init) : Clip(init) {
  script(1, [this] { reviewRequest(); });
  script(2, [this] { playAgain(); });
}

void EndingScreen::reviewRequest() {
  stop();
  Game& game = gameOf(*this);
  appid = game.config().appId;
  so = &game.openSave(appid);
  const int reached = so->getInt(key::mod);
  // A value of 19 is kept and gives chara/m19_la2; 12 falls back to 1.
  look = reached >= 17 && reached <= 25 ? reached : 1;
  // she asks for the review herself, in the future she has reached
  need<Picture>("heroine").setPicture("chara/m" + std::to_string(look) + "_la2");
  so->storyReset();
  armReviewRequest(*this, 2);
}

void EndingScreen::playAgain() {
  stop();
  need<Picture>("heroine").setPicture("chara/m" + std::to_string(look) + "_la2");
  need("serect1Btn").listen(PointerEvent::Click, *this, "Click_cmw", [this] { Click_cmw(); });
}

void EndingScreen::Click_cmw() {
  need("serect1Btn").unlisten(PointerEvent::Click, *this, "Click_cmw");
  so->setFlag(key::endf, true);
  // The flag is flushed before the root clip leaves for the opening.
  so->flush();
  rootOf(*this).gotoScreen("op");
}

}  // namespace pomrin
