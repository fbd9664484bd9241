#pragma once
// The album's pages: `level1` (class `シンボル651_166`, pictures m1 .. m12), `level2`
// (`シンボル652_179`, m13 .. m24) and `level3` (`シンボル667_192`, m25). Each holds its entry
// icons em1 .. em12 (the third page only em1). An entry icon is a two-frame clip: frame 1
// closed, frame 2 open; the icon of m1 shows itself open on frame 1 and is never moved.
//
// Frame 1 carries no script; frame 2 stops, reads the page's flags from the save record
// once, moves the icon of every open entry to frame 2 and listens to a click on every
// icon. A click on an open entry plays `ClickSE` and moves the album's viewer `plf` to
// the entry's picture label; a click on a closed one does nothing.

#include <array>
#include <string>

#include "engine/clip.h"

namespace pomrin {

class AlbumScreen;
class SaveRecord;

class AlbumPage : public Clip {
 public:
  // first: the picture number of em1 (1, 13, 25); count: the number of icons.
  AlbumPage(const ClipInit& init, int first, int count);

  // Picture number of icon n (1-based), e.g. 13 for em1 of the second page.
  int pictureOf(int n) const { return first_ + n - 1; }
  int iconCount() const { return count_; }
  // Whether entry n is open (read at set-up).
  bool isOpen(int n) const { return open_.at(n - 1); }
  // The click of icon n (em1Click .. em12Click).
  void emClick(int n);
  void ClickSound();
  // Removes the icons' click handlers.
  void syoukyo();

  AlbumScreen* parentObject = nullptr;
  SaveRecord* so = nullptr;

 private:
  void setUp();
  int first_;
  int count_;
  std::array<bool, 12> open_{};
};

// The entry icons a page of twelve holds.
inline constexpr ChildNeed kTwelveIcons[] = {
    {"em1", ChildNeed::Clip},  {"em2", ChildNeed::Clip},  {"em3", ChildNeed::Clip},
    {"em4", ChildNeed::Clip},  {"em5", ChildNeed::Clip},  {"em6", ChildNeed::Clip},
    {"em7", ChildNeed::Clip},  {"em8", ChildNeed::Clip},  {"em9", ChildNeed::Clip},
    {"em10", ChildNeed::Clip}, {"em11", ChildNeed::Clip}, {"em12", ChildNeed::Clip},
};

class AlbumPage1 : public AlbumPage {
 public:
  explicit AlbumPage1(const ClipInit& init) : AlbumPage(init, 1, 12) {}
  static constexpr std::span<const ChildNeed> kChildren = kTwelveIcons;
};
class AlbumPage2 : public AlbumPage {
 public:
  explicit AlbumPage2(const ClipInit& init) : AlbumPage(init, 13, 12) {}
  static constexpr std::span<const ChildNeed> kChildren = kTwelveIcons;
};
class AlbumPage3 : public AlbumPage {
 public:
  explicit AlbumPage3(const ClipInit& init) : AlbumPage(init, 25, 1) {}
  static constexpr ChildNeed kChildren[] = {{"em1", ChildNeed::Clip}};
};

}  // namespace pomrin
