#pragma once
// The scenario runner: the real game on the headless platform, driven by one command
// per line. It never sleeps: virtual time runs as fast as the machine allows. Every
// command answers exactly one line: "ok", one line of JSON, or "error: ...".
// The commands are documented in docs/scenario_runner.md.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/service_sets.h"
#include "engine/saturate.h"
#include "engine/stage.h"
#include "shell/game.h"

namespace pomrin {

class OffscreenStage;

// The farthest the virtual wall clock goes from 1970, either way: about 31,000 years.
inline constexpr double kMaxClockMs = 1e15;

// The wall clock of a headless run: moved by ticks and by the `clock` command.
class VirtualClock : public WallClock {
 public:
  explicit VirtualClock(double ms) : ms_(ms) {}
  int64_t nowMs() const override { return clampToInt64(ms_); }
  void advance(double ms) { ms_ += ms; }

 private:
  double ms_;
};

class ScenarioRunner {
 public:
  // Throws LayoutError (or std::runtime_error) for broken data files. The record lives
  // in options.dataDir ("" = in memory); clockMs and maxTicks apply.
  // `audio`, when given, plays the game's sound instead of the recording headless back
  // end (a test of the real mixer); audio() then records nothing. `content`, when given,
  // says whether a screen's pictures are here (tests of the browser's streaming);
  // otherwise everything is.
  explicit ScenarioRunner(GameConfig options, AudioService* audio = nullptr,
                          ContentService* content = nullptr);
  ~ScenarioRunner();

  // Runs one command line and returns its one-line answer (without newline).
  std::string exec(const std::string& line);
  // True after `quit`.
  bool quitRequested() const { return quit_; }

  // Runs n ticks.
  void runTicks(int64_t n);
  Game& game() { return *game_; }
  Stage& stage() { return game_->stage(); }
  HeadlessAudio& audio() { return services_->audio; }
  HeadlessDevice& device() { return services_->device; }
  EventLog& events() { return services_->log; }
  SimulatedAds& ads() { return services_->ads; }
  SimulatedWebViews& web() { return services_->web; }
  SimulatedShare& share() { return services_->share; }
  SimulatedText& text() { return services_->text; }
  VirtualClock& clock() { return clock_; }
  // Finds a node by path ("game/albumBtn") or by one instance name among the visible
  // nodes, depth first; nullptr when there is none.
  Node* find(const std::string& path) const;

 private:
  // One command line, split into words, as its handler sees it.
  struct Call;
  // One command: its name, the fewest arguments it needs, what it takes (its answer to
  // missing or malformed arguments is "error: NAME TAKES") and its handler.
  struct Command {
    const char* name;
    size_t minArgs;
    const char* takes;
    std::string (ScenarioRunner::*run)(const Call&);
  };
  // Every command the runner knows; exec looks the first word up here.
  static const Command kCommands[];

  std::string cmdTick(const Call& c);
  std::string cmdWait(const Call& c);
  std::string cmdClock(const Call& c);
  std::string cmdPointer(const Call& c);
  std::string cmdDrag(const Call& c);
  std::string cmdTap(const Call& c);
  std::string cmdSwipe(const Call& c);
  std::string cmdDeactivate(const Call& c);
  std::string cmdActivate(const Call& c);
  std::string cmdState(const Call& c);
  std::string cmdTree(const Call& c);
  std::string cmdEvents(const Call& c);
  std::string cmdScreenshot(const Call& c);
  std::string cmdDevice(const Call& c);
  std::string cmdSet(const Call& c);
  std::string cmdAd(const Call& c);
  std::string cmdWeb(const Call& c);
  std::string cmdShare(const Call& c);
  std::string cmdTransfer(const Call& c);
  std::string cmdText(const Call& c);
  std::string cmdQuit(const Call& c);

  GameConfig options_;
  VirtualClock clock_;
  std::unique_ptr<HeadlessServiceSet> services_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<OffscreenStage> offscreen_;
  bool quit_ = false;
};

}  // namespace pomrin
