#pragma once
// The sixteen event scenes (def, cu1 .. co5): one class for their common form, set up
// for each symbol from its row of the story graph (assets/config/scenes.json).
//
// Her portrait `chara` shows the scene's own look (look N for scene id N) on every frame,
// with the face of the line being said.
//
// Frames: 1 the opening transition; 2 .. choice-1 the lines before the choice; the
// choice frame (the buttons cubtn, pabtn, cobtn); then the branches labelled cu, pa and
// co, each a run of reaction lines followed by its end frame, which returns to `game`.
// The frame numbers come from the scene's layout (its labels); the lines from
// assets/story/<screen>.json.

#include <optional>
#include <string>
#include <vector>

#include "shell/save_record.h"
#include "story/scene_table.h"
#include "story/story_clip.h"

namespace pomrin {

class EventScene : public StoryClip {
 public:
  explicit EventScene(const ClipInit& init);
  // The help panel `tyu2` is placed on the first scene only.
  static constexpr ChildNeed kChildren[] = {
      {"textBox", ChildNeed::Clip},
      {"chara", ChildNeed::Picture},
      {"cubtn", ChildNeed::Clip},
      {"pabtn", ChildNeed::Clip},
      {"cobtn", ChildNeed::Clip},
      {"cubtn.caption", ChildNeed::Text},
      {"pabtn.caption", ChildNeed::Text},
      {"cobtn.caption", ChildNeed::Text},
      {"tyu2", ChildNeed::Clip, ChildNeed::Optional},
  };

  const EventSceneInfo& info() const { return *info_; }
  // Frames of this scene, from its layout.
  int choiceFrame() const { return choice_; }

  // The application identifier and the save record opened with it.
  std::string appid;
  SaveRecord* so = nullptr;
  // The root clip.
  NodeId parentObject;
  // The experience carried over into the new level, read on the choice frame.
  int exppp = 0;

  // The three choice handlers (presses on cubtn, pabtn, cobtn).
  void cubtnClick();
  void pabtnClick();
  void cobtnClick();

 private:
  void choose(WholeKey counter, int nextScene, const char* label);
  void setUp();
  void choiceFrame_();
  void endFrame();

  const EventSceneInfo* info_;
  int choice_ = 0;
};

}  // namespace pomrin
