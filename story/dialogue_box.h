#pragma once
// The dialogue box (class シンボル526_5): shows the lines of its story clip as a
// typewriter, one more character every 50 ms, with the next indicator `nexthbt` once
// the whole line is shown. A release anywhere on the stage completes a line still
// being typed, or ends a complete line and moves the story clip one frame forward.
//
// Frames: 1 a line is shown (`myField`, `nexthbt`); 2 idle. States:
//   Idle     frame 2, no timer, no stage handler;
//   Typing   frame 1, `textTimer` running, `MouseUp` registered on the stage;
//   Complete frame 1, timer stopped, `nexthbt` on frame 2, `MouseUp` still registered.
// The story clip starts a line by setting its `myData` and moving the box to frame 1
// (StoryClip::setLine). The box never changes its own visibility.

#include <string>

#include "engine/clip.h"
#include "engine/timer.h"

namespace pomrin {

class StoryClip;
class TextField;

class DialogueBox : public Clip {
 public:
  explicit DialogueBox(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"myField", ChildNeed::Text},
                                            {"nexthbt", ChildNeed::Clip}};

  // The story clip that holds the box; taken again at the start of every line.
  NodeId parentObject;
  // The line being shown, copied from the story clip's `myData` when the line starts.
  std::string myData;
  // Characters of the line shown so far.
  int cnt = 0;
  // Length of the line in characters.
  int dataLen = 0;
  // The typing timer: 50 ms, unlimited; a new one for every line.
  Timer textTimer;

  // Release anywhere on the stage: completes the line, or ends it and moves the story
  // clip on.
  void MouseUp();
  // One tick of `textTimer`: one more character.
  void textRTimer();
  // Stops `textTimer` and removes `textRTimer` from it.
  void stTimer();

  // True while the box shows a line (Typing or Complete).
  bool showingLine() const { return currentFrame() == 1; }
  // True once the whole line is shown.
  bool lineComplete() const { return cnt >= dataLen; }

 private:
  void startLine();
  TextField& field() const;
  void indicatorTo(int frame);
};

// The next indicator `nexthbt`: frame 1 while typing, frame 2 (a bouncing triangle)
// once the whole line is shown. Moved only by the dialogue box.
class NextIndicator : public Clip {
 public:
  explicit NextIndicator(const ClipInit& init);
};

}  // namespace pomrin
