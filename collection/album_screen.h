#pragma once
// The album screen `album` (class `シンボル92_165`, the root clip's child `alb`).
//
// Frame 1 carries no script, so the clip plays on into frame 2, which sets it up and
// stops: the three pages `level1` .. `level3` are placed 720 apart (page 1 at 0), the
// indicator `st` shows page 1, the stage's input goes to gesture mode (it stays there
// when the album is left), and the swipe handler and the clicks of `backBtn`, `st/leftBtn`
// and `st/rightBtn` are registered.
//
// Paging: the target position of page 1 for page `p` is -w * (p - 1). A swipe to the left
// (or `leftBtn`) goes to the next page, a swipe to the right (or `rightBtn`) to the
// previous one; past either end the slide stops where it is. The slide `eMove` runs once
// per tick and closes 1/1.8 of the remaining distance, with no end step, until it is
// removed. `backBtn` removes every handler the album registered (`syoukyo`) and goes back
// to the growth screen.

#include "engine/clip.h"

namespace pomrin {

class AlbumPage;
class MainTimeline;
class PageIndicator;

class AlbumScreen : public Clip {
 public:
  explicit AlbumScreen(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {
      {"level1", ChildNeed::Clip},
      {"level2", ChildNeed::Clip},
      {"level3", ChildNeed::Clip},
      {"plf", ChildNeed::Clip},
      {"st", ChildNeed::Clip},
      {"backBtn"},
      {"st.leftBtn"},
      {"st.rightBtn"},
  };

  // The pages level1 .. level3 (k = 1 .. 3), the viewer, the indicator (never nullptr).
  AlbumPage* level(int k) const;
  Clip* plf() const;
  PageIndicator* st() const;

  // Places the pages at the target of page p at once and the indicator on frame p.
  void fMove();
  // One step of the slide toward the target of page p.
  void eMove();
  // +1 to the right (previous page), -1 to the left (next page), 0 nothing.
  void fl_SwipeToGoToNextPreviousFrame(int offsetX);
  void leftBtnClick();
  void rightBtnClick();
  void backBtnClick();
  // Removes every handler the album and its pages registered.
  void syoukyo();
  // True while the slide is registered.
  bool sliding() const;

  MainTimeline* parentObject = nullptr;
  int p = 1;
  int pMax = 3;
  double w = 720;
  double textCalm = 1.8;
  double xpoti = 0;
  int i = 0;

 private:
  void setUp();
  void placeFollowers();
};

}  // namespace pomrin
