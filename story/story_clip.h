#pragma once
// The common base of story clips (the opening, the event scenes, the endings, the
// epilogue): a clip that shows one dialogue line per frame through its dialogue box
// `textBox` and holds the current line in `myData`.

#include <string>

#include "engine/clip.h"
#include "story/story_lines.h"

namespace pomrin {

class DialogueBox;

class StoryClip : public Clip {
 public:
  explicit StoryClip(const ClipInit& init);

  // The line being shown; the dialogue box copies it when its line starts.
  std::string myData;

  // The dialogue box child `textBox`, or nullptr while the current frame has none.
  DialogueBox* textBox() const;
  // Starts a line: sets `myData`, then moves `textBox` to its frame 1. On the frame that
  // creates the box, the box is already on frame 1 and reads `myData` in its own frame-1
  // script, which runs after this clip's frame script.
  void setLine(const std::string& line);
  // Shows or hides `textBox` (hidden on a choice frame, shown again on a branch).
  void showTextBox(bool shown);

  // Reads this clip's lines from assets/story/<screen>.json (the game's assets folder).
  void loadLines(const std::string& screen);
  // The lines read by loadLines.
  const StoryLines& lines() const { return lines_; }

 private:
  StoryLines lines_;
};

}  // namespace pomrin
