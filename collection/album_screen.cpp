/*
 * Holds the page number p and derives from it where the row of pages belongs. Swipes and arrow
 * clicks meet in one handler that changes p and starts a tick step; that step moves page 1 toward
 * its target and hangs the other pages and the indicator on it. Set-up has to run first, as it
 * fills the fields and registers the handlers that syoukyo later removes by the same names.
 */
#include "collection/album_screen.h"

#include <string>

#include "collection/album_page.h"
#include "collection/page_indicator.h"
#include "engine/stage.h"
#include "settings/press_feedback_button.h"
#include "shell/main_timeline.h"

namespace pomrin {

AlbumScreen::AlbumScreen(const ClipInit& init) : Clip(init) {
  script(2, [this] { setUp(); });
}

AlbumPage* AlbumScreen::level(int k) const { return &need<AlbumPage>("level" + std::to_string(k)); }
Clip* AlbumScreen::plf() const { return &need<Clip>("plf"); }
PageIndicator* AlbumScreen::st() const { return &need<PageIndicator>("st"); }

void AlbumScreen::setUp() {
  // 1.
  stop();
  parentObject = &rootOf(*this);
  pMax = 3;
  p = 1;
  textCalm = 1.8;
  w = 720;
  // 2.
  fMove();
  // 3.
  stage().setInputMode(InputMode::Gesture);
  // 4.
  stage().onSwipe(*this, "fl_SwipeToGoToNextPreviousFrame",
                  [this](int offsetX) { fl_SwipeToGoToNextPreviousFrame(offsetX); });
  need("backBtn").listen(PointerEvent::Click, *this, "backBtnClick", [this] { backBtnClick(); });
  st()->need("leftBtn").listen(PointerEvent::Click, *this, "leftBtnClick",
                               [this] { leftBtnClick(); });
  st()->need("rightBtn").listen(PointerEvent::Click, *this, "rightBtnClick", [this] {
    rightBtnClick();
  });
}

void AlbumScreen::placeFollowers() {
  // Ascending order matters, since each page is placed from its left neighbour: with page 1 at
  // -720 the others land at 0 and 720.
  for (i = 2; i <= pMax; ++i) level(i)->x = level(i - 1)->x + w;
  st()->gotoAndStop(p);
}

void AlbumScreen::fMove() {
  xpoti = -w * (p - 1);
  level(1)->x = xpoti;
  placeFollowers();
}

void AlbumScreen::eMove() {
  xpoti = -w * (p - 1);
  AlbumPage* first = level(1);
  // Going from page 1 to 2 the target is -720: the first step moves page 1 by -400, the next by
  // about -178 to -578.
  first->x += (xpoti - first->x) / textCalm;
  placeFollowers();
}

void AlbumScreen::fl_SwipeToGoToNextPreviousFrame(int offsetX) {
  if (offsetX == 1) {
    if (p > 1) {
      stage().onTick(*this, "eMove", [this] { eMove(); });
      // The indicator still shows the old page here; the next eMove updates it.
      p -= 1;
    } else {
      stage().offTick(*this, "eMove");
    }
  } else if (offsetX == -1) {
    if (p < pMax) {
      stage().onTick(*this, "eMove", [this] { eMove(); });
      p += 1;
    } else {
      stage().offTick(*this, "eMove");
    }
  }
}

void AlbumScreen::leftBtnClick() { fl_SwipeToGoToNextPreviousFrame(-1); }
void AlbumScreen::rightBtnClick() { fl_SwipeToGoToNextPreviousFrame(1); }

bool AlbumScreen::sliding() const { return stage().hasTick(*this, "eMove"); }

void AlbumScreen::syoukyo() {
  for (int k = 1; k <= pMax; ++k) {
    level(k)->syoukyo();
  }
  need("backBtn").unlisten(PointerEvent::Click, *this, "backBtnClick");
  st()->need("leftBtn").unlisten(PointerEvent::Click, *this, "leftBtnClick");
  st()->need("rightBtn").unlisten(PointerEvent::Click, *this, "rightBtnClick");
  stage().offSwipe(*this, "fl_SwipeToGoToNextPreviousFrame");
  stage().offTick(*this, "eMove");
}

void AlbumScreen::backBtnClick() {
  syoukyo();
  rootOf(*this).gotoScreen("game");
}

}  // namespace pomrin
