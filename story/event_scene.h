#pragma once
// The sixteen event scenes (def, cu1 .. co5): one class for their common form, set up
// for each linkage name from the story graph table.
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
#include "story/story_clip.h"

namespace pomrin {

// One row of the story graph.
struct EventSceneInfo {
  const char* screen;   // the root clip's screen and the story file's name
  const char* linkage;  // the scene's class
  int id;               // scene id (the value of `mod` that leads here), also its look index
  int level;            // the level the scene belongs to: 0 for def, 1 .. 5
  // The scene id the next level-up opens after each button, or 0 when the choice does
  // not write one (the level-5 scenes lead to an ending).
  int nextCu() const { return level < 5 ? 3 * level + 2 : 0; }
  int nextPa() const { return level < 5 ? 3 * level + 3 : 0; }
  int nextCo() const { return level < 5 ? 3 * level + 4 : 0; }
  // The album flag the choice sets (none for def).
  std::optional<FlagKey> albumFlag() const {
    return id == 1 ? std::nullopt : std::optional(pomrin::albumFlag(id));
  }
};

// The sixteen scenes in scene id order.
const std::vector<EventSceneInfo>& eventScenes();
// The row of a linkage name or screen, or nullptr.
const EventSceneInfo* eventSceneByLinkage(const std::string& linkage);
const EventSceneInfo* eventSceneByScreen(const std::string& screen);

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
