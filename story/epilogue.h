#pragma once
// The epilogue `シンボル1059_257` on screen `ending2`, shown after an ending once all
// nine endings have been seen. Lines are in assets/story/ending2.json.
//
// Frames, as the layout labels them (31 in the game's layout; the line runs and the
// checks follow the labels):
//   1      the opening transition; moves the epilogue to frame 2
//   2..13  12 lines ("before")
//   14     `choice`: the box hidden, `cubtn` (to end1) and `pabtn` (to end2), whose
//          captions are the file's "choices"; the choice writes nothing
//   15..20 `end1`: 6 lines of the cubtn branch ("cu")
//   21     `cu_pause`: no line; an advancing animation moves it on
//   22..23 `cu_after`: 2 more lines ("cu_after")
//   24     `cu_closing`: the closing picture `シンボル1066_258`: 90 frames, then a release → end3
//   25..29 `end2`: 5 lines of the pabtn branch ("pa"); the last release goes on to 30
//   30     `end3`, the closing frame: the story reset with its flush, then the review request
//          `rebBtn` (opens the review page, then 31) and `cmwd_btn` (31)
//   31     the last frame: the root clip to `game`

#include <string>

#include "story/story_clip.h"

namespace pomrin {

class SaveRecord;

class Epilogue : public StoryClip {
 public:
  explicit Epilogue(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {
      {"textBox", ChildNeed::Clip},
      {"chara", ChildNeed::Picture},
      {"cubtn", ChildNeed::Clip},
      {"pabtn", ChildNeed::Clip},
      {"cubtn.caption", ChildNeed::Text},
      {"pabtn.caption", ChildNeed::Text},
      {"rebBtn"},
      {"cmwd_btn"},
  };

  std::string appid;
  SaveRecord* so = nullptr;

  void cubtnClick();
  void pabtnClick();

 private:
  void lineFrames(int first, const char* section, int count);
  void choice();
  void closing();
};

}  // namespace pomrin
