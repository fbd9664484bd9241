#pragma once
// The album's picture viewer `plf` (class `シンボル376_198`), 26 frames: frame 1 closed,
// frames 2 .. 26 the pictures "m1" .. "m25" (picture N on frame N + 1). The pages move it
// to a picture's label; the picture shown last replaces the one before.
//
// The nine ending pictures (frames 18 .. 26) stop and arm their detail button
// `stl1Btn` .. `stl9Btn`, which moves the detail clip `stlmc` (frame 1 empty, frames
// 2 .. 10 the pages of endings 1 .. 9, frame 11 the bonus page) to its page and writes
// that future's note (assets/story/futures.json) into its field `about`; the picture
// stays shown under it.
//
// Each picture frame writes the picture's number and title into `caption`
// (assets/text/picture_titles.json) and scales the card in: the card's pictures, shapes
// and texts (all but the dim `dim` and its soft edge `dimEdge`) grow from kScaleInFrom about the
// card's centre and fade in over kScaleInTicks ticks. Buttons and their hit areas do not move.
//
//   PictureBackButton (`シンボル675_212`): on the picture frames; frame 1 plays on, frame 2
//     stops and arms its `backBtn`, whose click closes the viewer (frame 1).
//   DetailCloser (`シンボル1044_200`): on the detail pages; when a page is shown it arms a
//     release anywhere on the stage (`MouseUp`), which closes the page. It is armed while
//     the click that opened the page is handled, after the release of that press has
//     been dispatched, so only the next release closes the page.
//   BonusButton (`シンボル1064_210`): frame 1 reads `endn`; at 9 it moves to frame 2, which
//     arms `stlBtn`, opening the bonus page (stlmc frame 11).

#include <vector>

#include "collection/future_notes.h"
#include "collection/picture_titles.h"
#include "engine/clip.h"

namespace pomrin {

class AlbumScreen;
class SaveRecord;

class PictureViewer : public Clip {
 public:
  explicit PictureViewer(const ClipInit& init);
  // Each detail button is placed on its ending's picture frame, `stlmc` on the picture
  // frames.
  static constexpr ChildNeed kChildren[] = {
      {"caption", ChildNeed::Text},
      {"stl1Btn"},
      {"stl2Btn"},
      {"stl3Btn"},
      {"stl4Btn"},
      {"stl5Btn"},
      {"stl6Btn"},
      {"stl7Btn"},
      {"stl8Btn"},
      {"stl9Btn"},
      {"stlmc", ChildNeed::Clip},
      {"stlmc.about", ChildNeed::Text},
  };

  Clip* stlmc() const;
  // The K-th detail button's click (stl1BtnClick .. stl9BtnClick).
  void stlBtnClick(int k);

  AlbumScreen* parentObject = nullptr;

  static constexpr int kScaleInTicks = 9;
  static constexpr double kScaleInFrom = 0.7;
  static constexpr double kCardCentreX = 320, kCardCentreY = 318;

 private:
  void armDetail(int k);
  void showPicture(int n);
  void scaleInStep();
  void endScaleIn();
  FutureNotes notes_;
  PictureCaptions captions_;
  // The card's nodes as the layout places them, while they scale in.
  struct Placed {
    NodeId id;
    double x, y, scaleX, scaleY, alpha;
  };
  std::vector<Placed> card_;
  int scaleInTick_ = 0;
};

class PictureBackButton : public Clip {
 public:
  explicit PictureBackButton(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"backBtn"}};
  void backBtnClick();
  PictureViewer* parentObject = nullptr;
};

class DetailCloser : public Clip {
 public:
  explicit DetailCloser(const ClipInit& init);
  void MouseUp();
};

class BonusButton : public Clip {
 public:
  explicit BonusButton(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"stlBtn"}};
  void stlBtnClick();
  int endn = 0;
  SaveRecord* so = nullptr;
};

}  // namespace pomrin
