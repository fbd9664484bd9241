#pragma once
// The scenario runner: the real game on the headless platform, driven by one command
// per line. It never sleeps: virtual time runs as fast as the machine allows. Every
// command answers exactly one line: "ok", one line of JSON, or "error: ...".
// The commands are documented in docs/scenario_runner.md.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/saturate.h"
#include "engine/stage.h"
#include "platform/headless/headless_services.h"
#include "platform/simulated_services.h"
#include "shell/game.h"

namespace pomrin {

class OffscreenStage;
class SoftwareCapture;

struct RunnerOptions {
  std::string dataDir;
  uint64_t seed = 1;
  std::optional<int64_t> clockMs;  // wall clock at start; default: the real time
  std::string assetsDir;
  std::string artDir;
  std::string appId;
  int tickRate = 30;
  // The most ticks one command may run (`tick`, `wait`): a larger count is an error, so
  // that no command line runs for minutes.
  int64_t maxTicks = 1'000'000;
  // Whether a screen's pictures are here (tests of the browser's streaming); default:
  // everything is.
  ContentService* content = nullptr;
};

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
  // Throws LayoutError (or std::runtime_error) for broken data files.
  explicit ScenarioRunner(RunnerOptions options);
  ~ScenarioRunner();

  // Runs one command line and returns its one-line answer (without newline).
  std::string exec(const std::string& line);
  // True after `quit`.
  bool quitRequested() const { return quit_; }

  // Runs n ticks.
  void runTicks(int64_t n);
  Game& game() { return *game_; }
  Stage& stage() { return game_->stage(); }
  HeadlessAudio& audio() { return audio_; }
  HeadlessDevice& device() { return device_; }
  EventLog& events() { return log_; }
  SimulatedAds& ads() { return ads_; }
  SimulatedWebViews& web() { return web_; }
  SimulatedShare& share() { return share_; }
  VirtualClock& clock() { return clock_; }
  // Finds a node by path ("game/albumBtn") or by one instance name among the visible
  // nodes, depth first; nullptr when there is none.
  Node* find(const std::string& path) const;

 private:
  std::string cmdState() const;
  std::string cmdTree(const std::string& path) const;
  std::string cmdTap(const std::string& path);
  std::string cmdScreenshot(const std::string& file);
  std::string cmdSet(const std::string& key, const std::string& value);
  std::string cmdService(const std::vector<std::string>& w, const std::string& line);

  RunnerOptions options_;
  EventLog log_;
  HeadlessAudio audio_{log_};
  HeadlessOpener opener_{log_};
  HeadlessDevice device_;
  SimulatedAds ads_{log_, SimulatedAds::Options{}};
  SimulatedWebViews web_{log_, true};
  SimulatedShare share_{log_, true};
  VirtualClock clock_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<OffscreenStage> offscreen_;
  std::unique_ptr<SoftwareCapture> capture_;
  bool quit_ = false;
};

// The JSON form of a node and its subtree (as `tree` prints it).
nlohmann::json nodeJson(const Node& node);

}  // namespace pomrin
