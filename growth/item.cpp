/*
 * Moves an item from free wandering to being absorbed. Its state is mostly the set of tick
 * handlers registered by name: "wander" at first, then "steer" and "overlap" after a swipe, then
 * "steer" alone while the absorb animation plays. The growth screen asks for these states to order
 * the depths, so renaming a handler here must reach its on, off and has calls alike.
 */
#include "growth/item.h"

#include <cmath>

#include "engine/stage.h"
#include "growth/cardboard_box.h"
#include "growth/growth_screen.h"
#include "shell/game.h"

namespace pomrin {

namespace {
// Margins of the items' wander.
constexpr double kTop = 280, kBottom = 750, kLeft = 50, kRight = 590;
}  // namespace

Item::Item(const ClipInit& init) : Clip(init) {
  script(1, [this] { create(); });
}

Clip* Item::app() const { return &app_.need(*this); }

GrowthScreen* Item::parentObject() const { return dynamic_cast<GrowthScreen*>(parent()); }

void Item::create() {
  stop();
  Game& game = gameOf(*this);
  eee = game.openSave(game.config().appId).getFlag(key::endf) ? 4 : 2;
  moveX = 2;
  moveY = 2;
  count = 0;
  stage().onTick(*this, "wander", [this] { wander(); });
  stage().setInputMode(InputMode::TouchPoint);
  listen(PointerEvent::TouchMove, *this, "swipe", [this] { swiped(); });
}

void Item::wander() {
  Clip* a = app();
  if (count > 0) {
    --count;
  } else {
    const int n = static_cast<int>(stage().random() * 100);
    count = 100;
    // n is 0 .. 99, so 51 .. 99 go right. The picture faces left at scaleX 1, hence the mirror.
    if (n > 50) {
      a->scaleX = -1;
      moveX = 2;
    } else {
      a->scaleX = 1;
      moveX = -2;
    }
    a->gotoAndStop("lm");
    const int r = static_cast<int>(stage().random() * 2) + 1;
    moveY = r == 1 ? 2 : -2;
  }
  x += moveX;
  y += moveY;
  // Spawn places reach x 639, beyond kRight, so the direction is tested too: an item at 641 turns
  // left once and keeps going, instead of turning on every tick until it is inside.
  if (x > kRight && moveX > 0) {
    moveX = -moveX;
    a->scaleX = 1;
  } else if (x < kLeft && moveX < 0) {
    moveX = -moveX;
    a->scaleX = -1;
  }
  if (y > kBottom && moveY > 0) {
    moveY = -moveY;
  } else if (y < kTop && moveY < 0) {
    moveY = -moveY;
  }
}

void Item::swiped() {
  GrowthScreen* screen = parentObject();
  // Comes before the handlers below, since Pause also removes "steer". It ends touch listening, so
  // further movement cannot send the item again.
  Pause();
  if (CardboardBox* b = screen ? screen->box() : nullptr) {
    b->dflag = false;
    b->count = 0;
  }
  stage().onTick(*this, "steer", [this] { steer(); });
  stage().onTick(*this, "overlap", [this] { overlapTest(); });
}

void Item::steer() {
  GrowthScreen* screen = parentObject();
  CardboardBox* b = screen ? screen->box() : nullptr;
  if (!b) return;
  app()->scaleX = x < b->x ? -1 : 1;
  // A sixth of the way to the point kGlideRise above the box's origin: the top of her hit
  // area, just over her head, so the item touches her before it gets there.
  x -= (x - b->x) / 6;
  // With y 750 and b->y 720 the step is 300 / 6 = 50, the next about 41.7.
  y -= (y - b->y + kGlideRise) / 6;
}

void Item::overlapTest() {
  GrowthScreen* screen = parentObject();
  CardboardBox* b = screen ? screen->box() : nullptr;
  if (!b || !hitMc_.need(*this).hitTestObject(*b->hitMc())) return;
  gameOf(*this).services().audio->playEffect("kira2SE");
  app()->gotoAndStop("la");
  // Stops the test so that the sound and animation start once; steering goes on until Endm2.
  stage().offTick(*this, "overlap");
}

void Item::Endm2() {
  stage().offTick(*this, "steer");
  if (GrowthScreen* screen = parentObject()) screen->itemAbsorbed(*this);
}

void Item::Pause() {
  unlisten(PointerEvent::TouchMove, *this, "swipe");
  stage().offTick(*this, "wander");
  stage().offTick(*this, "steer");
}

void Item::unPause() {
  stage().onTick(*this, "wander", [this] { wander(); });
  listen(PointerEvent::TouchMove, *this, "swipe", [this] { swiped(); });
}

bool Item::gliding() const { return stage().hasTick(*this, "steer"); }
bool Item::overlapTestOn() const { return stage().hasTick(*this, "overlap"); }
bool Item::absorbing() const {
  const Clip* a = app();
  return a && a->currentLabel() == "la";
}

}  // namespace pomrin
