/*
 * Turns one screen's JSON file into checked runs of lines and captions, throwing StoryLinesError
 * at the first fault. loadStoryLines parses the text, then has mapSource scan the same text for
 * line numbers, which the parsed values do not carry, so that readRun can store them and name them
 * in errors. The screen's name alone picks the form, and with it the sections and captions that
 * must be there. Fitting the frames is a later step: sceneFramesOf derives frame numbers from a
 * symbol's labels, and expectCount compares a run's length with a count.
 */
#include "story/story_lines.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/file_text.h"
#include "engine/symbol.h"
#include "shell/game.h"

namespace pomrin {

namespace {

using nlohmann::json;

// `line`: the line of the file at fault, 0 when the fault is the file as a whole.
[[noreturn]] void fail(const std::string& file, const std::string& scene, const std::string& what,
                       int line = 0) {
  const std::string where = line > 0 ? file + ":" + std::to_string(line) : file;
  throw StoryLinesError("story file " + where + " (scene '" + scene + "'): " + what);
}

// Where the entries of a story file are written: the line of each top-level key and the
// line on which each element of a top-level list starts. Read from the text of a file
// that has already parsed as JSON, so it only has to follow strings and nesting.
struct SourceMap {
  std::map<std::string, int> keyLines;
  std::map<std::string, std::vector<int>> elementLines;

  // Gives 0 for a key that was not seen, which fail() takes as a fault of the whole file.
  int keyLine(const std::string& key) const {
    auto it = keyLines.find(key);
    return it == keyLines.end() ? 0 : it->second;
  }
  // Falls back to the key's own line when no element was recorded at `index`, so a message still
  // points near the fault.
  int elementLine(const std::string& key, size_t index) const {
    auto it = elementLines.find(key);
    return it == elementLines.end() || index >= it->second.size() ? keyLine(key)
                                                                  : it->second[index];
  }
};

SourceMap mapSource(const std::string& text) {
  SourceMap map;
  int line = 1, depth = 0;
  std::string key, lastString;
  bool lastWasString = false, inList = false, expectElement = false;
  auto elementStarts = [&] {
    if (inList && depth == 2 && expectElement) {
      map.elementLines[key].push_back(line);
      // Without this, each further character of a number or literal would count as another
      // element.
      expectElement = false;
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') continue;
    if (c == '"') {
      elementStarts();
      std::string s;
      size_t j = i + 1;
      for (; j < text.size() && text[j] != '"'; ++j) {
        // Skips the backslash and takes the next character as it is, so an escaped quote does not
        // end the string. Brackets and commas inside strings never reach the nesting code.
        if (text[j] == '\\' && j + 1 < text.size()) ++j;
        s += text[j];
      }
      i = j;
      lastString = std::move(s);
      lastWasString = true;
      continue;
    }
    if (c == ':' && lastWasString && depth == 1) {
      key = lastString;
      map.keyLines[key] = line;
    } else if (c == '{' || c == '[') {
      elementStarts();
      ++depth;
      if (c == '[' && depth == 2) inList = expectElement = true;
    } else if (c == '}' || c == ']') {
      if (depth == 2) inList = false;
      --depth;
    } else if (c == ',') {
      if (inList && depth == 2) expectElement = true;
    } else {
      elementStarts();  // a number, true, false or null
    }
    lastWasString = false;
  }
  return map;
}

bool isFace(const std::string& face) {
  const auto& faces = storyFaces();
  return std::find(faces.begin(), faces.end(), face) != faces.end();
}

std::string faceList() {
  std::string out;
  for (const std::string& f : storyFaces()) out += (out.empty() ? "" : ", ") + f;
  return out;
}

enum class Form { Event, Opening, Ending, Epilogue };

// `ending2` also begins with "end", so it has to be tested before the prefix. A name that matches
// nothing here, such as `cu3`, counts as an event scene.
Form formOf(const std::string& screen) {
  if (screen == "op") return Form::Opening;
  if (screen == "ending2") return Form::Epilogue;
  if (screen.rfind("end", 0) == 0) return Form::Ending;
  return Form::Event;
}

std::vector<StoryLine> readRun(const json& doc, const std::string& key, const std::string& file,
                               const std::string& scene, const SourceMap& source,
                               const std::string& defaultFace) {
  auto it = doc.find(key);
  if (it == doc.end()) fail(file, scene, "no \"" + key + "\" lines");
  if (!it->is_array() || it->empty())
    fail(file, scene, "\"" + key + "\" is not a list of lines", source.keyLine(key));
  std::vector<StoryLine> out;
  for (size_t i = 0; i < it->size(); ++i) {
    const json& entry = (*it)[i];
    const int at = source.elementLine(key, i);
    const std::string name = "\"" + key + "\"[" + std::to_string(i) + "]";
    StoryLine line{.text = "", .face = defaultFace, .sourceLine = at};
    if (entry.is_string()) {
      line.text = entry.get<std::string>();
    } else if (entry.is_object()) {
      // Checked before the values are read, so a misspelt "face" is an error and does not silently
      // show the default face.
      for (const auto& [field, value] : entry.items()) {
        if (field != "text" && field != "face")
          fail(file, scene, name + " has the unknown field \"" + field + "\"", at);
      }
      auto text = entry.find("text");
      if (text != entry.end() && text->is_string()) line.text = text->get<std::string>();
      if (auto face = entry.find("face"); face != entry.end()) {
        if (!face->is_string() || !isFace(face->get<std::string>()))
          fail(file, scene,
               name + " has the unknown face " + face->dump() + " (faces: " + faceList() + ")", at);
        line.face = face->get<std::string>();
      }
    }
    // Catches several cases at once: an empty string, an object whose "text" is missing or not a
    // string, and an entry that is neither string nor object all leave the text empty.
    if (line.text.empty()) fail(file, scene, name + " is not a line of text", at);
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace

const std::vector<std::string>& storyFaces() {
  static const std::vector<std::string> faces = {"smile",       "surprise",   "tears",
                                                 "embarrassed", "determined", "laughing"};
  return faces;
}

std::string portraitOf(int look, const std::string& face) {
  return "chara/portrait_m" + std::to_string(look) + "_" + face;
}

const std::vector<StoryLine>& StoryLines::section(const std::string& name) const {
  auto it = sections.find(name);
  if (it == sections.end()) fail(file, scene, "no \"" + name + "\" lines");
  return it->second;
}

std::string StoryLines::choice(const std::string& button) const {
  auto it = choices.find(button);
  return it == choices.end() ? std::string() : it->second;
}

// section() throws first for an absent name, so a missing run is not reported as one of 0 lines.
void StoryLines::expectCount(const std::string& name, size_t count) const {
  const size_t have = section(name).size();
  if (have != count) {
    fail(file, scene,
         "\"" + name + "\" has " + std::to_string(have) + " lines but the scene's frames hold " +
             std::to_string(count));
  }
}

std::string storyFilePath(const std::string& assetsDir, const std::string& screen) {
  return (std::filesystem::path(assetsDir) / "story" / (screen + ".json")).string();
}

StoryLines loadStoryLines(const std::string& assetsDir, const std::string& screen) {
  StoryLines out;
  out.scene = screen;
  out.file = storyFilePath(assetsDir, screen);
  const std::optional<std::string> text = readFileText(out.file);
  if (!text) fail(out.file, screen, "missing");
  // With exceptions off, malformed text comes back as a discarded value and is reported as a
  // StoryLinesError like the other faults.
  json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) fail(out.file, screen, "not a JSON object");
  // contains() has to come first: operator[] on this non-const object would insert a missing key.
  if (!doc.contains("scene") || !doc["scene"].is_string() ||
      doc["scene"].get<std::string>() != screen)
    fail(out.file, screen, "\"scene\" does not name this scene");
  const SourceMap source = mapSource(*text);
  // Settled before the runs are read, because readRun copies it into each line that names no face.
  std::string defaultFace = kDefaultFace;
  if (auto face = doc.find("face"); face != doc.end()) {
    if (!face->is_string() || !isFace(face->get<std::string>()))
      fail(out.file, screen,
           "the default \"face\" " + face->dump() + " is not a face (faces: " + faceList() + ")",
           source.keyLine("face"));
    defaultFace = face->get<std::string>();
  }

  auto readChoices = [&](std::initializer_list<const char*> buttons) {
    auto it = doc.find("choices");
    if (it == doc.end() || !it->is_object()) fail(out.file, screen, "no \"choices\"");
    for (const char* b : buttons) {
      auto c = it->find(b);
      if (c == it->end() || !c->is_string() || c->get<std::string>().empty())
        fail(out.file, screen, std::string("no caption for choice \"") + b + "\"");
      out.choices[b] = c->get<std::string>();
    }
  };
  // Reads just the sections the form asks for; a further one in the file is ignored.
  auto readRuns = [&](std::initializer_list<const char*> keys) {
    for (const char* k : keys)
      out.sections[k] = readRun(doc, k, out.file, screen, source, defaultFace);
  };

  switch (formOf(screen)) {
    case Form::Event:
      readRuns({"before", "cu", "pa", "co"});
      readChoices({"cu", "pa", "co"});
      break;
    case Form::Opening:
      readRuns({"lines"});
      break;
    case Form::Ending:
      readRuns({"first", "second"});
      break;
    case Form::Epilogue:
      readRuns({"before", "cu", "cu_after", "pa"});
      readChoices({"cu", "pa"});
      break;
  }
  return out;
}

const std::vector<std::string>& storyScreens() {
  static const std::vector<std::string> screens = {
      "op",   "def",  "cu1",  "pa1",  "co1",  "cu2",  "pa2",  "co2",  "cu3",
      "pa3",  "co3",  "cu4",  "pa4",  "co4",  "cu5",  "pa5",  "co5",  "end1",
      "end2", "end3", "end4", "end5", "end6", "end7", "end8", "end9", "ending2"};
  return screens;
}

// With labels cu 12, pa 20, co 30 and 35 frames, the choice frame is 11, and the run lengths are 9
// before the choice (11 - 2), 7 for cu (20 - 12 - 1), 9 for pa and 5 for co.
SceneFrames sceneFramesOf(const SymbolLibrary& library, const std::string& linkage,
                          const std::string& screen) {
  const SymbolDef* def = library.find(linkage);
  if (!def) throw StoryLinesError("scene '" + screen + "': the layout has no symbol " + linkage);
  SceneFrames f;
  f.frames = def->frames;
  f.cu = def->frameOf("cu");
  f.pa = def->frameOf("pa");
  f.co = def->frameOf("co");
  f.choice = f.cu - 1;
  // Keeps the differences in SceneFrames from going below zero, where the cast to size_t would
  // turn them into huge counts. A label at frame 0 counts as missing.
  if (f.cu == 0 || f.pa == 0 || f.co == 0 ||
      !(f.choice >= 2 && f.cu < f.pa && f.pa < f.co && f.co < f.frames))
    throw StoryLinesError("scene '" + screen + "': layout " + def->file +
                          " lacks the labels cu, pa, co in order");
  return f;
}

void checkStoryLines(const Game& game) {
  for (const std::string& screen : storyScreens()) loadStoryLines(game.config().assetsDir, screen);
  checkEventSceneLines(game);
  checkOpeningLines(game);
  checkEpilogueLines(game);
}

}  // namespace pomrin
