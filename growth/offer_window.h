#pragma once
// The rewarded offer window `movew` (`シンボル767_152`) on the growth screen: a rewarded
// video whose reward is a fever boost, with a 900-second cool-down after every fifth
// boost. Frame 1 closed (a fresh ad loads, ready for the next opening), frame 2 open.
// Also the per-system picture `シンボル970_154` and the fever intro `box`
// (`シンボル1058_159`), whose frame 55 counts a boost use.

#include <string>

#include "engine/child_ref.h"
#include "engine/clip.h"

namespace pomrin {

class GrowthScreen;

// " MM:SS " for s seconds; the minutes are not limited to two digits.
std::string TimeGetTimeString(int s);

class OfferWindow : public Clip {
 public:
  explicit OfferWindow(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {
      {"ttc", ChildNeed::Clip},
      {"ttc.timcount", ChildNeed::Text},
      {"movep"},
      {"cmwind_btn"},
  };
  // Lets the SDK drop the window's ad when the growth screen is left.
  ~OfferWindow() override;

  std::string adUnitId;
  bool jflag = false;  // a video is loaded
  int tc = 900;        // the cool-down, in seconds
  int ctime = 0;       // seconds of cool-down left
  std::string str;     // its text
  bool flag = false;   // the reward was earned for the video being shown
  int ad = 0;          // the rewarded-video ad of the SDK

  void reSet();

 private:
  void closed();
  void open();
  void update();
  void watch();
  void onAdEvent(int kind);
  GrowthScreen* parentObject() const;
  void setMovepLive(bool live);

  // The per-tick update's children, looked up once.
  ChildRef<Clip> ttc_{"ttc"};
  ChildRef<TextField> timcount_{"timcount"};
};

class SystemPicture : public Clip {
 public:
  explicit SystemPicture(const ClipInit& init);
};

class FeverIntro : public Clip {
 public:
  explicit FeverIntro(const ClipInit& init);
};

}  // namespace pomrin
