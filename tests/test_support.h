#pragma once
// Shared helpers of the tests: temporary folders, a runner on the game's own assets, its
// checked commands and what they read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <source_location>
#include <string>

#include "app/scenario_runner.h"
#include "build_config.h"
#include "engine/stage.h"
#include "engine/symbol.h"
#include "shell/main_timeline.h"

namespace pomrin::test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("pomrin-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string str() const { return path_.string(); }
  std::filesystem::path path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A stage on a small layout of the test's own (`name` names it in faults), without clip
// classes, with its root clip "root" made: for what the renderer and the capture draw.
struct LayoutStage {
  LayoutStage(const std::string& name, const std::string& layout) {
    lib.loadLayoutText(layout, name);
    lib.validate();
    lib.useClasses(none);
    stage = std::make_unique<Stage>(lib, 30, 1);
    root = &stage->createRoot("root");
  }
  SymbolLibrary lib;
  ClipClasses none;
  std::unique_ptr<Stage> stage;  // after the library it reads
  Clip* root = nullptr;
};

// A copy of the game's source assets in DIR/assets, for a test that damages one file.
inline std::filesystem::path copyOfAssets(const TempDir& dir) {
  const auto assets = dir.path() / "assets";
  std::filesystem::copy(build::kSourceAssetsDir, assets, std::filesystem::copy_options::recursive);
  return assets;
}

// The options of a runner on the game's own assets, its record in dataDir, at a fixed
// wall clock.
inline GameConfig runnerOptions(const std::string& dataDir, uint64_t seed = 1,
                                int64_t clockMs = 1'700'000'000'000) {
  return GameConfig{.dataDir = dataDir, .seed = seed, .clockMs = clockMs};
}

// Runs a runner command that must succeed: the test fails, at the caller's line and
// naming the command and its answer, when the answer is not "ok".
inline void ok(ScenarioRunner& r, const std::string& line,
               std::source_location at = std::source_location::current()) {
  const std::string answer = r.exec(line);
  if (answer != "ok")
    ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
        << "'" << line << "' answered '" << answer << "'";
}

// Runs a runner command that answers JSON (state, tree, events, ...) and parses the
// answer; the test fails, at the caller's line, on an answer that is not JSON.
inline nlohmann::json query(ScenarioRunner& r, const std::string& line,
                            std::source_location at = std::source_location::current()) {
  const std::string answer = r.exec(line);
  nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
  if (j.is_discarded())
    ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
        << "'" << line << "' answered '" << answer << "'";
  return j;
}

// The `state` answer, its save keys and its screen.
inline nlohmann::json stateOf(ScenarioRunner& r,
                              std::source_location at = std::source_location::current()) {
  return query(r, "state", at);
}
inline nlohmann::json saveOf(ScenarioRunner& r,
                             std::source_location at = std::source_location::current()) {
  return stateOf(r, at)["save"];
}
inline std::string screenOf(ScenarioRunner& r,
                            std::source_location at = std::source_location::current()) {
  return stateOf(r, at)["screen"];
}

// The root clip.
inline MainTimeline& mainOf(ScenarioRunner& r) {
  return static_cast<MainTimeline&>(*r.stage().rootClip());
}

// One press and release at a stage point away from every button (it advances a line).
inline void release(ScenarioRunner& r, double x = 320, double y = 300) {
  r.stage().pointerDown(x, y);
  r.stage().pointerUp(x, y);
}

// Starts a game on the assets in assetsDir (with a fresh record) and returns why it
// stopped; the test fails, at the caller's line, when it started or stopped with anything
// but a std::runtime_error (LayoutError is one).
inline std::string startError(const std::string& assetsDir,
                              std::source_location at = std::source_location::current()) {
  TempDir data;
  GameConfig o = runnerOptions(data.str());
  o.assetsDir = assetsDir;
  try {
    ScenarioRunner runner(o);
  } catch (const std::runtime_error& e) {
    return e.what();
  } catch (const std::exception& e) {
    // A fault of the data is turned into the game's own error where it enters.
    ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
        << "the start stopped with an error of another kind: " << e.what();
    return e.what();
  }
  ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << "the game started";
  return "";
}

// Closes the cross-promotion window that the first growth screen of a launch shows, as
// a player would, so that the growth screen's controls are there again.
inline void closePromotion(ScenarioRunner& r) {
  if (r.find("cm/cmwind_btn")) ok(r, "tap cm/cmwind_btn");
}

}  // namespace pomrin::test
