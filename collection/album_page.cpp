/*
 * Decides once, on frame 2, which entries are open, keeps the result in open_, and lets clicks
 * consult only that copy. The path runs from the save record to the icon frames, then from a click
 * through the parent album to its viewer. A flag changed after set-up therefore has no effect here
 * until set-up runs again.
 */
#include "collection/album_page.h"

#include "collection/album_screen.h"
#include "shell/game.h"
#include "shell/save_record.h"

namespace pomrin {

namespace {
std::string iconName(int n) { return "em" + std::to_string(n); }
}  // namespace

AlbumPage::AlbumPage(const ClipInit& init, int first, int count)
    : Clip(init), first_(first), count_(count) {
  script(2, [this] { setUp(); });
}

void AlbumPage::setUp() {
  stop();
  parentObject = dynamic_cast<AlbumScreen*>(parentClip());
  Game& game = gameOf(*this);
  so = &game.openSave(game.config().appId);
  for (int n = 1; n <= count_; ++n) {
    const int picture = pictureOf(n);
    // Picture m1 has no flag: it is always open, and its icon shows it on frame 1.
    const bool open = picture == 1 || so->getFlag(albumFlag(picture));
    // open_ has twelve slots and this index is unchecked, so count_ must not exceed 12.
    open_[n - 1] = open;
    if (open && picture != 1) {
      need<Clip>(iconName(n)).gotoAndStop(2);
    }
  }
  for (int n = 1; n <= count_; ++n) {
    need(iconName(n)).listen(PointerEvent::Click, *this, iconName(n) + "Click", [this, n] {
      emClick(n);
    });
  }
}

void AlbumPage::emClick(int n) {
  if (!open_.at(n - 1)) return;
  ClickSound();
  // Without an album as parent the click still sounds but moves nothing.
  Clip* viewer = parentObject ? parentObject->plf() : nullptr;
  if (viewer) viewer->gotoAndStop(mName(pictureOf(n)));
}

void AlbumPage::ClickSound() { gameOf(*this).services().audio->playEffect("ClickSE"); }

void AlbumPage::syoukyo() {
  for (int n = 1; n <= count_; ++n) {
    need(iconName(n)).unlisten(PointerEvent::Click, *this, iconName(n) + "Click");
  }
}

}  // namespace pomrin
