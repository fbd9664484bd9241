#include "growth/cardboard_box.h"

#include <cmath>
#include <numbers>

#include "engine/stage.h"

namespace pomrin {

namespace {
// Margins of her band; the bottom one keeps her box above the banner strip (the bottom 100).
constexpr double kTop = 550, kBottom = 850, kLeft = 100, kRight = 540;
}  // namespace

double CardboardBox::breath(int64_t tick) {
  constexpr double kDepth = 0.012;  // how much taller she stands at the top of a breath
  constexpr int kTicks = 96;        // one breath, 3.2 s at 30 ticks a second
  const double phase = static_cast<double>(tick % kTicks) / kTicks;
  return 1 + kDepth * (1 - std::cos(2 * std::numbers::pi * phase)) / 2;
}

CardboardBox::CardboardBox(const ClipInit& init) : Clip(init) {
  script(1, [this] {
    stop();
    moveX = 1;
    moveY = 1;
    count = 0;
    dflag = true;
    stage().onTick(*this, "wander", [this] { wander(); });
  });
}

Clip* CardboardBox::zm() const { return zm_.get(*this); }

Clip* CardboardBox::k1() const {
  Clip* look = zm();
  return look ? k1_.get(*look) : nullptr;
}

void CardboardBox::Pause() { stage().offTick(*this, "wander"); }

void CardboardBox::unPause() {
  stage().onTick(*this, "wander", [this] { wander(); });
}

bool CardboardBox::wandering() const { return stage().hasTick(*this, "wander"); }

void CardboardBox::wander() {
  Clip* look = zm();
  auto pose = [this](const char* label) {
    if (Clip* k = k1()) k->gotoAndStop(label);
  };
  auto verticalStep = [this] {
    int r = static_cast<int>(stage().random() * 3) + 1;
    moveY = r == 1 ? 1 : (r == 2 ? -1 : 0);
  };
  if (count > 0) {
    --count;
  } else if (dflag) {
    const int n = static_cast<int>(stage().random() * 100);
    if (n > 60) {
      count = 100;
      if (look) look->scaleX = -1;
      pose("lm");
      moveX = 1;
      verticalStep();
    } else if (n > 30) {
      count = 100;
      if (look) look->scaleX = 1;
      pose("lm");
      moveX = -1;
      verticalStep();
    } else {
      count = 30;
      pose("ls");
      moveX = 0;
      moveY = 0;
    }
  } else {
    count = 5;
    pose("la");
    moveX = 0;
    moveY = 0;
  }
  x += moveX;
  y += moveY;
  // Drawn smaller near the top of her band: 1 at y 900, about 0.767 at y 550. While she
  // stands still she breathes: her pose rises and settles from the bottom of her box.
  const double s = 1 - (900 - y) / 1500;
  if (Clip* k = k1()) {
    k->scaleX = s;
    k->scaleY = s * (k->currentLabel() == "ls" ? breath(stage().ticks()) : 1.0);
  }
  if (x > kRight && moveX > 0) {
    moveX = -moveX;
    if (look) look->scaleX = 1;
  } else if (x < kLeft && moveX < 0) {
    moveX = -moveX;
    if (look) look->scaleX = -1;
  }
  if (y > kBottom && moveY > 0) {
    moveY = -moveY;
  } else if (y < kTop && moveY < 0) {
    moveY = -moveY;
  }
}

}  // namespace pomrin
