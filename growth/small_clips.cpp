/*
 * Turns moments in small animations into calls on the objects that hold them: a frame script looks
 * up the item, box or growth screen above its clip and acts on it, or skips that step if there is
 * none. The level-up clip also keeps state between ticks, holding a full bar for a moment before
 * it resets the screen.
 */
#include "growth/small_clips.h"

#include "engine/stage.h"
#include "growth/cardboard_box.h"
#include "growth/growth_screen.h"
#include "growth/item.h"
#include "shell/game.h"

namespace pomrin {

namespace {
// Returns the nearest match above `n`; the search starts at the parent, so `n` itself is not
// considered.
template <class T>
T* ancestor(const Node& n) {
  for (Node* p = n.parent(); p; p = p->parent()) {
    if (auto* t = dynamic_cast<T*>(p)) return t;
  }
  return nullptr;
}
}  // namespace

AbsorbClip::AbsorbClip(const ClipInit& init) : Clip(init) {
  script(28, [this] {
    stop();
    // The item is the parent of the animation clip `app` that holds this clip.
    if (Item* item = ancestor<Item>(*this)) item->Endm2();
  });
}

ReactionClip::ReactionClip(const ClipInit& init) : Clip(init) {
  script(20, [this] {
    if (CardboardBox* box = ancestor<CardboardBox>(*this)) box->dflag = true;
  });
  // Frames 20 and 21 alternate from here on, so `dflag` is set again on every pass, not just once.
  script(21, [this] { gotoAndPlay(20); });
}

FirstRunHint::FirstRunHint(const ClipInit& init) : Clip(init) {
  script(1, [this] { stop(); });
  script(2, [this] {
    stop();
    if (auto* screen = dynamic_cast<GrowthScreen*>(parent())) screen->btoff();
    need("cmwind_btn").listen(PointerEvent::Click, *this, "close", [this] {
      Game& game = gameOf(*this);
      SaveRecord& so = game.openSave(game.config().appId);
      // The flag is written to disk before the controls come back, so the dismissal is kept even
      // if the game ends right after.
      so.setFlag(key::ft, true);
      so.flush();
      if (auto* screen = dynamic_cast<GrowthScreen*>(parent())) screen->bton();
      gotoAndStop(1);
    });
  });
}

LevelUpClip::LevelUpClip(const ClipInit& init) : Clip(init) {
  script(1, [this] { stop(); });
  script(2, [this] { start(); });
}

void LevelUpClip::start() {
  stop();
  auto* screen = dynamic_cast<GrowthScreen*>(parent());
  if (!screen) return;
  if (screen->lev == 6) screen->endkeisan();
  const int full = GrowthScreen::needOf(screen->lev);
  // The growth screen's class needs these children.
  Node& bar1 = screen->need("bar1");
  bar1.need("bar2").scaleX = 1;
  bar1.need<TextField>("expmTextField").setText(std::to_string(full) + "/" + std::to_string(full));
  // The clip can play for several levels, so the count restarts with each hold.
  k = 0;
  timer_ = Timer(*this, 100);
  timer_.on("count", [this] { ++k; });
  timer_.start();
  stage().onTick(*this, "check", [this] { check(); });
}

void LevelUpClip::check() {
  // Five counts of 100 ms hold the full bar for about half a second.
  if (k < 5) return;
  timer_.stop();
  // The tick handler goes before the screen is touched; left in place, it would repeat the reset
  // every tick, as `k` stays at 5.
  stage().offTick(*this, "check");
  auto* screen = dynamic_cast<GrowthScreen*>(parent());
  if (!screen) return;
  for (Item* item : screen->items()) item->visible = false;
  screen->btoff();
  screen->Reset();
  screen->exmove();
}

EntryShimmer::EntryShimmer(const ClipInit& init) : Clip(init) {
  script(1, [this] { gameOf(*this).services().audio->playEffect("Noise"); });
}

}  // namespace pomrin
