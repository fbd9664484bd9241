#pragma once
// The story graph, the endings and the scene transitions' sounds, read from
// assets/config/scenes.json:
//   { "events": [ { "screen", "id", "level", "next": { "cu", "pa", "co" } }, ... ],
//     "endings": [ { "screen", "id" }, ... ],
//     "transitionSounds": { "<symbol>": "<effect sound>", ... } }
// An event scene or ending is named by its screen: the root clip's child of that name
// (placed on the screen's frames) is its symbol. Checked when loaded against the layout;
// errors name the file and the entry.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/save_record.h"

namespace pomrin {

class SymbolLibrary;

// One row of the story graph.
struct EventSceneInfo {
  std::string screen;   // the root clip's screen and the story file's name
  std::string linkage;  // the scene's symbol, as the root clip places it
  int id = 0;           // scene id (the value of `mod` that leads here), also its look index
  int level = 0;        // the level the scene belongs to: 0 for def, 1 .. 5
  // The scene id the next level-up opens after each button, or 0 when the choice does
  // not write one (the level-5 scenes lead to an ending).
  int cu = 0, pa = 0, co = 0;
  int nextCu() const { return cu; }
  int nextPa() const { return pa; }
  int nextCo() const { return co; }
  // The album flag the choice sets (none for def).
  std::optional<FlagKey> albumFlag() const {
    return id == 1 ? std::nullopt : std::optional(pomrin::albumFlag(id));
  }
};

// One of the nine endings.
struct EndingForm {
  std::string screen;   // "end1" .. "end9"
  std::string linkage;  // the scene's symbol, as the root clip places it
  int id = 0;           // scene id 17 .. 25
  // Her look in this future: the ending's scene id.
  int look() const { return id; }
};

struct SceneTable {
  std::vector<EventSceneInfo> events;                   // in scene id order
  std::vector<EndingForm> endings;                      // in scene id order
  std::map<std::string, std::string> transitionSounds;  // by symbol

  const EventSceneInfo* eventBySymbol(const std::string& linkage) const;
  const EventSceneInfo* eventByScreen(const std::string& screen) const;
  const EndingForm* endingBySymbol(const std::string& linkage) const;
  // The sound of a scene transition's symbol ("" when the table names none).
  std::string transitionSound(const std::string& linkage) const;
};

// Reads <assetsDir>/config/scenes.json and checks it against the layout: every event
// scene and ending placed on the root under its screen with the clip class the layout
// binds to it (EventScene, EndingScene), scene ids 1 .. 16 and 17 .. 25 each once in
// order, every choice leading to a scene of the next level, and a sound for every
// symbol of class SceneTransition. Throws std::runtime_error naming the file and entry.
SceneTable loadSceneTable(const std::string& assetsDir, const SymbolLibrary& library);

}  // namespace pomrin
