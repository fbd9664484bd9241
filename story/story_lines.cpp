#include "story/story_lines.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/symbol.h"
#include "shell/game.h"

namespace pomrin {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& file, const std::string& scene, const std::string& what) {
  throw StoryLinesError("story file " + file + " (scene '" + scene + "'): " + what);
}

enum class Form { Event, Opening, Ending, Epilogue };

Form formOf(const std::string& screen) {
  if (screen == "op") return Form::Opening;
  if (screen == "ending2") return Form::Epilogue;
  if (screen.rfind("end", 0) == 0) return Form::Ending;
  return Form::Event;
}

std::vector<std::string> readRun(const json& doc, const std::string& key, const std::string& file,
                                 const std::string& scene) {
  auto it = doc.find(key);
  if (it == doc.end()) fail(file, scene, "no \"" + key + "\" lines");
  if (!it->is_array() || it->empty()) fail(file, scene, "\"" + key + "\" is not a list of lines");
  std::vector<std::string> out;
  for (const json& line : *it) {
    if (!line.is_string() || line.get<std::string>().empty())
      fail(file, scene, "\"" + key + "\" holds an entry that is not a line of text");
    out.push_back(line.get<std::string>());
  }
  return out;
}

}  // namespace

const std::vector<std::string>& StoryLines::section(const std::string& name) const {
  auto it = sections.find(name);
  if (it == sections.end()) fail(file, scene, "no \"" + name + "\" lines");
  return it->second;
}

std::string StoryLines::choice(const std::string& button) const {
  auto it = choices.find(button);
  return it == choices.end() ? std::string() : it->second;
}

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
  std::ifstream in(out.file, std::ios::binary);
  if (!in) fail(out.file, screen, "missing");
  std::stringstream text;
  text << in.rdbuf();
  json doc = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) fail(out.file, screen, "not a JSON object");
  if (!doc.contains("scene") || !doc["scene"].is_string() ||
      doc["scene"].get<std::string>() != screen)
    fail(out.file, screen, "\"scene\" does not name this scene");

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
  auto readRuns = [&](std::initializer_list<const char*> keys) {
    for (const char* k : keys) out.sections[k] = readRun(doc, k, out.file, screen);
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
