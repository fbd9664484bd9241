#pragma once
// The common base of story clips (the opening, the event scenes, the endings, the
// epilogue): a clip that shows one dialogue line per frame through its dialogue box
// `textBox`, holds the current line in `myData`, and shows her portrait `chara` in the
// clip's look with the face of the line being said. Every tick the portrait lives
// (PortraitMotion): a blink, the mouth while the box types, a hop when the face changes;
// the blink and talk frames are shown by a child picture `life` of `chara`, so `chara`
// itself always names the look and face.

#include <string>

#include "engine/clip.h"
#include "story/portrait_motion.h"
#include "story/story_lines.h"

namespace pomrin {

class DialogueBox;

class StoryClip : public Clip {
 public:
  explicit StoryClip(const ClipInit& init);
  // Every story clip places its dialogue box and portrait (on the frames that show them).
  static constexpr ChildNeed kChildren[] = {{"textBox", ChildNeed::Clip},
                                            {"chara", ChildNeed::Picture}};

  // The line being shown; the dialogue box copies it when its line starts.
  std::string myData;

  // The dialogue box child `textBox`, or nullptr while the current frame has none.
  DialogueBox* textBox() const;
  // Starts a line: sets `myData` and the face, shows the portrait, then moves `textBox`
  // to its frame 1. On the frame that creates the box, the box is already on frame 1 and
  // reads `myData` in its own frame-1 script, which runs after this clip's frame script.
  void setLine(const StoryLine& line);
  // The look (1 .. 25) and face of the portrait `chara`; look 0 shows no portrait change.
  int look() const { return look_; }
  const std::string& face() const { return face_; }
  // Sets the look and face and shows them on `chara` (when the frame has one).
  void showPortrait(int look, const std::string& face);
  // One tick of her portrait's life: the frame over `chara` and its hop.
  void livePortrait();
  // Shows or hides `textBox` (hidden on a choice frame, shown again on a branch).
  void showTextBox(bool shown);

  // Reads this clip's lines from assets/story/<screen>.json (the game's assets folder).
  void loadLines(const std::string& screen);
  // The lines read by loadLines.
  const StoryLines& lines() const { return lines_; }

 private:
  StoryLines lines_;
  PortraitMotion motion_;
  // The portrait a hop moves and its place before the hop (the hop puts it back).
  NodeId hopped_;
  double hopHomeY_ = 0;
  int look_ = 0;
  std::string face_ = kDefaultFace;
};

}  // namespace pomrin
