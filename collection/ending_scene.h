#pragma once
// The nine ending scenes `end1` .. `end9`: story clips of one form. Frame 1 the opening
// transition (an advancing animation that moves the scene to frame 2); frames 2..P-1
// the first run of lines; frame P the pause frame, no line, with the advancing
// animation `シンボル1055_245`; frames P+1..L-1 the second run; frame L the closing
// clip `シンボル984_246`, which leaves the scene. The lines are in
// assets/story/<screen>.json ("first", "second"). Over the place of that future stands
// her portrait `chara` in her adult look of it (look 16 + K), with each line's face.
// A scene stores and reads nothing.

#include <string>
#include <vector>

#include "story/scene_table.h"
#include "story/story_clip.h"

namespace pomrin {

// An ending's frames, from its layout: the last frame L (the closing clip) and the
// frame labelled "pause" P. Lines stand on 2 .. P - 1 and P + 1 .. L - 1.
struct EndingFrames {
  int frames = 0, pause = 0;
  int firstLines() const { return pause - 2; }
  int secondLines() const { return frames - pause - 1; }
  // At least one line in each run.
  bool valid() const { return pause >= 3 && frames >= pause + 2; }
};
EndingFrames endingFramesOf(const SymbolDef& def);

// At start: each ending's layout has its frames, and its story file a line for every
// line frame. Throws StoryLinesError naming the scene.
void checkEndingLines(const Game& game);

class EndingScene : public StoryClip {
 public:
  // The ending's row of the table (assets/config/scenes.json), found by its symbol.
  explicit EndingScene(const ClipInit& init);
  const EndingForm& form() const { return form_; }

 private:
  const EndingForm& form_;
  const EndingFrames frames_;
};

}  // namespace pomrin
