#pragma once
// Shared helpers of the tests: temporary folders and a runner on the game's own assets.
#include <filesystem>
#include <random>
#include <string>

#include "app/scenario_runner.h"
#include "build_config.h"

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

inline RunnerOptions runnerOptions(const std::string& dataDir, uint64_t seed = 1,
                                   int64_t clockMs = 1'700'000'000'000) {
  RunnerOptions o;
  o.dataDir = dataDir;
  o.seed = seed;
  o.clockMs = clockMs;
  o.assetsDir = build::kSourceAssetsDir;
  o.artDir = build::kBuiltArtDir;
  o.appId = build::kAppId;
  o.tickRate = build::kTickRate;
  return o;
}

// Closes the cross-promotion window that the first growth screen of a launch shows, as
// a player would, so that the growth screen's controls are there again.
inline void closePromotion(ScenarioRunner& r) {
  if (r.find("cm/cmwind_btn")) r.exec("tap cm/cmwind_btn");
}

}  // namespace pomrin::test
