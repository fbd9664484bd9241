/*
 * Reads the story graph from config/scenes.json into a table and checks it against the symbol
 * library, so a mismatch stops the load with an exception instead of surfacing during a scene.
 * Event scenes are read first, their links are checked once all of them are known, then come the
 * endings and the transition sounds. The layout is checked both ways: each entry must find its
 * symbol, and each symbol of those classes must have its entry. The lookups search the finished
 * table by symbol or screen.
 */
#include "story/scene_table.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/symbol.h"
#include "shell/data_file.h"

namespace pomrin {

using nlohmann::json;

// Returns a pointer into `events`, so it lasts only while the table lives and that list is
// unchanged; null when no scene has the symbol.
const EventSceneInfo* SceneTable::eventBySymbol(const std::string& linkage) const {
  for (const EventSceneInfo& s : events) {
    if (s.linkage == linkage) return &s;
  }
  return nullptr;
}

const EventSceneInfo* SceneTable::eventByScreen(const std::string& screen) const {
  for (const EventSceneInfo& s : events) {
    if (s.screen == screen) return &s;
  }
  return nullptr;
}

const EndingForm* SceneTable::endingBySymbol(const std::string& linkage) const {
  for (const EndingForm& f : endings) {
    if (f.linkage == linkage) return &f;
  }
  return nullptr;
}

// A symbol without an entry gives an empty string. The loader rejects empty sound names, so the
// two cases cannot be confused.
std::string SceneTable::transitionSound(const std::string& linkage) const {
  auto it = transitionSounds.find(linkage);
  return it == transitionSounds.end() ? std::string() : it->second;
}

namespace {

constexpr int kEvents = 16, kEndings = 9, kTopLevel = 5;
constexpr const char* kRoot = "MainTimeline";

struct Reader {
  std::string file;
  const SymbolLibrary& library;

  // Marked noreturn, so symbolOf can end in a call to it without a return value.
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw std::runtime_error(file + ": " + where + ": " + what);
  }
  // Runs before the entry is checked, so it adds the screen name only if there is one. The index
  // counts from 0: events[2] is the scene with id 3.
  static std::string entry(const char* list, size_t i, const json& e) {
    std::string s = std::string(list) + "[" + std::to_string(i) + "]";
    if (e.is_object() && e.contains("screen") && e["screen"].is_string())
      s += " ('" + e["screen"].get<std::string>() + "')";
    return s;
  }
  int integer(const json& e, const char* key, const std::string& where) const {
    if (!e.contains(key) || !e[key].is_number_integer())
      fail(where, std::string("needs a whole number '") + key + "'");
    return e[key].get<int>();
  }
  // The symbol the root places under a screen's name, which must carry `className`.
  std::string symbolOf(const std::string& screen, const char* className,
                       const std::string& where) const {
    // A missing root ends in the same error as a missing placement. The first symbol placement
    // with the screen's name decides, even if its class is wrong.
    const SymbolDef* root = library.find(kRoot);
    if (root) {
      for (const Placement& p : root->children) {
        if (p.name != screen || p.kind != Placement::Kind::Symbol) continue;
        const SymbolDef* def = library.find(p.ref);
        if (!def || def->className != className)
          fail(where, "the root places '" + screen + "' as " + p.ref + ", which is not of class " +
                          className);
        return p.ref;
      }
    }
    fail(where, "the root clip places no scene named '" + screen + "'");
  }
  std::string screen(const json& e, const std::string& where) const {
    if (!e.is_object() || !e.contains("screen") || !e["screen"].is_string())
      fail(where, "needs a 'screen'");
    return e["screen"].get<std::string>();
  }
};

}  // namespace

SceneTable loadSceneTable(const std::string& assetsDir, const SymbolLibrary& library) {
  const DataFile data = readDataFile(assetsDir, "config/scenes.json");
  const std::string& file = data.path;
  const nlohmann::json& j = data.json;
  const Reader r{file, library};
  for (const char* list : {"events", "endings"}) {
    if (!j.is_object() || !j.contains(list) || !j[list].is_array()) r.fail(list, "needs a list");
  }
  if (j["events"].size() != kEvents) r.fail("events", "needs 16 scenes");
  if (j["endings"].size() != kEndings) r.fail("endings", "needs 9 endings");
  SceneTable t;
  for (size_t i = 0; i < j["events"].size(); ++i) {
    const json& e = j["events"][i];
    const std::string where = Reader::entry("events", i, e);
    EventSceneInfo s;
    s.screen = r.screen(e, where);
    s.id = r.integer(e, "id", where);
    s.level = r.integer(e, "level", where);
    // Ids follow position, so scene id N sits at events[N-1]; the link check below indexes by
    // that.
    if (s.id != static_cast<int>(i) + 1) r.fail(where, "scene ids go 1 .. 16 in order");
    // Levels may repeat or rise by one: after level 2, a 2 or 3 passes while 1 or 4 fails.
    const int prevLevel = t.events.empty() ? 0 : t.events.back().level;
    if (s.level < prevLevel || s.level > prevLevel + 1 || s.level > kTopLevel ||
        (i > 0 && s.level == 0))
      r.fail(where, "'level' must be 0 for the first scene, then 1 .. 5 rising one at a time");
    s.linkage = r.symbolOf(s.screen, "EventScene", where);
    if (s.level < kTopLevel) {
      if (!e.contains("next") || !e["next"].is_object())
        r.fail(where, "needs 'next': the scene each of cu, pa, co leads to");
      for (auto [button, out] : {std::pair{"cu", &s.cu}, {"pa", &s.pa}, {"co", &s.co}})
        *out = r.integer(e["next"], button, where + ", next");
    } else if (e.contains("next")) {
      r.fail(where, "a level-5 scene leads to an ending: it has no 'next'");
    }
    t.events.push_back(std::move(s));
  }
  // A second pass, since links point to scenes further down the list: a level-1 scene must link to
  // scenes of level 2, for instance.
  for (const EventSceneInfo& s : t.events) {
    for (int next : {s.cu, s.pa, s.co}) {
      if (s.level == kTopLevel) continue;
      // The range test comes first because it guards the index: an id of 0 would otherwise read
      // before the list.
      if (next < 1 || next > kEvents ||
          t.events[static_cast<size_t>(next - 1)].level != s.level + 1)
        r.fail("events ('" + s.screen + "'), next", "scene id " + std::to_string(next) +
                                                        " is not a scene of level " +
                                                        std::to_string(s.level + 1));
    }
  }
  for (size_t i = 0; i < j["endings"].size(); ++i) {
    const json& e = j["endings"][i];
    const std::string where = Reader::entry("endings", i, e);
    EndingForm f;
    f.screen = r.screen(e, where);
    f.id = r.integer(e, "id", where);
    if (f.id != kEvents + 1 + static_cast<int>(i)) r.fail(where, "scene ids go 17 .. 25 in order");
    f.linkage = r.symbolOf(f.screen, "EndingScene", where);
    t.endings.push_back(std::move(f));
  }
  // The reverse check: a scene symbol that no entry names fails the load here.
  for (const auto& [name, def] : library.symbols()) {
    if ((def.className == "EventScene" && !t.eventBySymbol(name)) ||
        (def.className == "EndingScene" && !t.endingBySymbol(name)))
      r.fail(def.className == "EventScene" ? "events" : "endings",
             "names no screen for the symbol " + name + " of " + def.file);
  }
  // A missing map counts as empty, which gets past the last loop only if the library has no
  // SceneTransition symbols.
  const json sounds = j.value("transitionSounds", json::object());
  if (!sounds.is_object()) r.fail("transitionSounds", "must map symbols to sounds");
  for (const auto& item : sounds.items()) {
    const std::string where = "transitionSounds." + item.key();
    const SymbolDef* def = library.find(item.key());
    if (!def || def->className != "SceneTransition")
      r.fail(where, "is no symbol of class SceneTransition");
    if (!item.value().is_string() || item.value().get<std::string>().empty())
      r.fail(where, "must name an effect sound");
    t.transitionSounds[item.key()] = item.value().get<std::string>();
  }
  for (const auto& [name, def] : library.symbols()) {
    if (def.className == "SceneTransition" && !t.transitionSounds.count(name))
      r.fail("transitionSounds", "names no sound for the scene transition " + name);
  }
  return t;
}

}  // namespace pomrin
