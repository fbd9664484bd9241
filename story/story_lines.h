#pragma once
// The story lines of every story clip, read from assets/story/<screen>.json, and the
// start-up check that each file fits the frames of its scene.
//
// File forms, by screen:
//   event scenes (def, cu1 .. co5): { "scene", "before": [..], "choices": {"cu","pa","co"},
//                                     "cu": [..], "pa": [..], "co": [..] }
//   opening (op):                   { "scene", "lines": [..] }
//   endings (end1 .. end9):         { "scene", "first": [..], "second": [..] }
//   epilogue (ending2):             { "scene", "before": [..], "choices": {"cu","pa"},
//                                     "cu": [..], "cu_after": [..], "pa": [..] }
// Every line is one text of the dialogue box, corner brackets included, written either as
// a string or as { "text": "...", "face": "<face>" }; a line without a face shows the file's
// "face" (optional, top level), else "smile". docs/story_format.md describes the files.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace pomrin {

class Game;
class SymbolLibrary;

// A story file that cannot be used; the message names the file and the scene.
class StoryLinesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The faces every portrait has: chara/portrait_m<look>_<face>.
const std::vector<std::string>& storyFaces();
// The face of a line that names none in a file that names no default.
inline constexpr const char* kDefaultFace = "smile";
// The portrait of look N (1 .. 25) with a face: "chara/portrait_m<N>_<face>".
std::string portraitOf(int look, const std::string& face);

// One line of a story file.
struct StoryLine {
  std::string text;                 // what she says, corner brackets included
  std::string face = kDefaultFace;  // one of storyFaces()
  int sourceLine = 0;               // the line of the file it is written on (1-based, for messages)
  friend bool operator==(const StoryLine&, const StoryLine&) = default;
};

struct StoryLines {
  std::string scene;  // the screen the file belongs to ("def", "op", "end3", ...)
  std::string file;   // the path it was read from (for messages)
  // Runs of lines by section name: "before", "cu", "pa", "co" (event scenes),
  // "lines" (opening), "first", "second" (endings), "before", "cu", "cu_after", "pa"
  // (epilogue).
  std::map<std::string, std::vector<StoryLine>> sections;
  // Captions of the choice buttons by button ("cu", "pa", "co").
  std::map<std::string, std::string> choices;

  // The lines of a section; throws StoryLinesError naming the file and scene when the
  // file has no such section.
  const std::vector<StoryLine>& section(const std::string& name) const;
  // The caption of a choice button, or "" when the file has none for it.
  std::string choice(const std::string& button) const;
  // Throws StoryLinesError (naming file, scene and section) unless the section holds
  // exactly `count` lines.
  void expectCount(const std::string& name, size_t count) const;
};

// The file of a screen's lines under an assets folder: <assets>/story/<screen>.json.
std::string storyFilePath(const std::string& assetsDir, const std::string& screen);

// Reads and checks the form of one screen's story file. Throws StoryLinesError naming
// the file and the scene when it is missing, malformed or of the wrong form, and the
// file's line as well when one entry is at fault (a line that is not text, an unknown
// face).
StoryLines loadStoryLines(const std::string& assetsDir, const std::string& screen);

// The screens that have a story file, in the order of the root clip.
const std::vector<std::string>& storyScreens();

// The event scenes' run lengths as their layout gives them: the frames between the
// scene's opening transition and its choice frame, and between each labelled branch
// frame and that branch's end frame. Throws StoryLinesError naming the scene when the
// layout lacks the symbol or its labels.
struct SceneFrames {
  int frames = 0, choice = 0, cu = 0, pa = 0, co = 0;
  size_t beforeLines() const { return static_cast<size_t>(choice - 2); }
  size_t cuLines() const { return static_cast<size_t>(pa - cu - 1); }
  size_t paLines() const { return static_cast<size_t>(co - pa - 1); }
  size_t coLines() const { return static_cast<size_t>(frames - co); }
};
SceneFrames sceneFramesOf(const SymbolLibrary& library, const std::string& linkage,
                          const std::string& screen);

// Checks every story file when the game is constructed: each loads in its form; then
// each story clip's check compares its line counts with the frames of its layout (the
// event scenes, the opening, the epilogue here; the endings in ending_scene.h). Throws
// StoryLinesError naming the file and scene.
void checkStoryLines(const Game& game);
void checkEventSceneLines(const Game& game);
void checkOpeningLines(const Game& game);
void checkEpilogueLines(const Game& game);

}  // namespace pomrin
