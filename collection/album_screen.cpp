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

AlbumPage* AlbumScreen::level(int k) const {
  return childAs<AlbumPage>("level" + std::to_string(k));
}
Clip* AlbumScreen::plf() const { return childAs<Clip>("plf"); }
PageIndicator* AlbumScreen::st() const { return childAs<PageIndicator>("st"); }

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
  if (Node* b = child("backBtn"))
    b->listen(PointerEvent::Click, *this, "backBtnClick", [this] { backBtnClick(); });
  if (PageIndicator* s = st()) {
    if (Node* b = s->child("leftBtn"))
      b->listen(PointerEvent::Click, *this, "leftBtnClick", [this] { leftBtnClick(); });
    if (Node* b = s->child("rightBtn")) {
      b->listen(PointerEvent::Click, *this, "rightBtnClick", [this] { rightBtnClick(); });
    }
  }
}

void AlbumScreen::placeFollowers() {
  AlbumPage* first = level(1);
  if (!first) return;
  for (i = 2; i <= pMax; ++i) {
    AlbumPage* before = level(i - 1);
    if (AlbumPage* page = level(i); page && before) page->x = before->x + w;
  }
  if (PageIndicator* s = st()) s->gotoAndStop(p);
}

void AlbumScreen::fMove() {
  xpoti = -w * (p - 1);
  if (AlbumPage* first = level(1)) first->x = xpoti;
  placeFollowers();
}

void AlbumScreen::eMove() {
  xpoti = -w * (p - 1);
  if (AlbumPage* first = level(1)) first->x += (xpoti - first->x) / textCalm;
  placeFollowers();
}

void AlbumScreen::fl_SwipeToGoToNextPreviousFrame(int offsetX) {
  if (offsetX == 1) {
    if (p > 1) {
      stage().onTick(*this, "eMove", [this] { eMove(); });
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
    if (AlbumPage* page = level(k)) page->syoukyo();
  }
  if (Node* b = child("backBtn")) b->unlisten(PointerEvent::Click, *this, "backBtnClick");
  if (PageIndicator* s = st()) {
    if (Node* b = s->child("leftBtn")) b->unlisten(PointerEvent::Click, *this, "leftBtnClick");
    if (Node* b = s->child("rightBtn")) b->unlisten(PointerEvent::Click, *this, "rightBtnClick");
  }
  stage().offSwipe(*this, "fl_SwipeToGoToNextPreviousFrame");
  stage().offTick(*this, "eMove");
}

void AlbumScreen::backBtnClick() {
  syoukyo();
  rootOf(*this).gotoScreen("game");
}

}  // namespace pomrin
