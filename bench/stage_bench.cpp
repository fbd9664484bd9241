// Benchmarks of the stage runtime on the real game: one tick of a full growth screen,
// loading every layout file, and breaking a dialogue line.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/scenario_runner.h"
#include "build_config.h"
#include "engine/text_layout.h"

namespace {

pomrin::RunnerOptions options(const std::string& dir) {
  pomrin::RunnerOptions o;
  o.dataDir = dir;
  o.clockMs = 1'700'000'000'000;
  o.assetsDir = pomrin::build::kSourceAssetsDir;
  o.artDir = pomrin::build::kBuiltArtDir;
  o.appId = pomrin::build::kAppId;
  o.tickRate = pomrin::build::kTickRate;
  return o;
}

std::string tempDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  return dir.string();
}

// One tick of the growth screen with 21 items wandering and the girl walking.
void BM_GrowthScreenTick(benchmark::State& state) {
  pomrin::ScenarioRunner runner(options(tempDir("pomrin-bench-tick")));
  for (const char* s : {"set ft true", "set mod 1", "set gen 1", "set cp 1", "set num 20",
                        "set oldtime 1700000000"}) {
    runner.exec(s);
  }
  runner.exec("tick 16");
  runner.exec("wait 6000");  // the 21st item
  for (auto _ : state) runner.runTicks(1);
}
BENCHMARK(BM_GrowthScreenTick);

// Start of the game: every layout file loaded and checked, the root clip created.
void BM_GameStart(benchmark::State& state) {
  const std::string dir = tempDir("pomrin-bench-start");
  for (auto _ : state) {
    pomrin::ScenarioRunner runner(options(dir));
    benchmark::DoNotOptimize(runner.stage().rootClip());
  }
}
BENCHMARK(BM_GameStart)->Unit(benchmark::kMillisecond);

void BM_BreakDialogueLine(benchmark::State& state) {
  const std::u32string line = pomrin::toU32(
      "「ねえねえ、キミ！ きょうはね、ダンボールのおうちを ピンクのリボンで かざってみたんだ。」");
  auto measure = [](std::u32string_view s) { return static_cast<double>(s.size()) * 26; };
  for (auto _ : state) benchmark::DoNotOptimize(pomrin::breakLines(line, 520, measure));
}
BENCHMARK(BM_BreakDialogueLine);

}  // namespace
