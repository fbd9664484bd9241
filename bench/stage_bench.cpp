// Benchmarks of the stage runtime on the real game: one tick of a growth screen with 21
// and with 400 items, the tick of an empty stage (the floor), loading every layout file,
// and breaking a dialogue line. Each tick benchmark reports the heap allocations per
// tick, counted by the replaced operator new of this binary (alloc_counter.cpp).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/scenario_runner.h"
#include "bench/alloc_counter.h"
#include "build_config.h"
#include "engine/text_layout.h"
#include "growth/growth_screen.h"

namespace {

pomrin::GameConfig options(const std::string& dir) {
  return pomrin::GameConfig{.dataDir = dir, .clockMs = 1'700'000'000'000};
}

std::string tempDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  return dir.string();
}

// Runs the measured ticks and reports the allocations each made on average.
template <class Fn>
void measureTicks(benchmark::State& state, Fn&& tick) {
  for (int i = 0; i < 200; ++i) tick();  // warm: every buffer at its steady size
  const uint64_t before = pomrin::bench::allocations();
  int64_t ticks = 0;
  for (auto _ : state) {
    tick();
    ++ticks;
  }
  const uint64_t made = pomrin::bench::allocations() - before;
  state.counters["allocs_per_tick"] =
      ticks ? static_cast<double>(made) / static_cast<double>(ticks) : 0.0;
}

// One tick of the growth screen with `items` items wandering and the girl walking
// (21 is the most the game spawns by itself; more are added as spawning would).
void BM_GrowthScreenTick(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  pomrin::ScenarioRunner runner(options(tempDir("pomrin-bench-tick")));
  for (const char* s : {"set ft true", "set mod 1", "set gen 1", "set cp 1", "set num 20",
                        "set oldtime 1700000000"}) {
    runner.exec(s);
  }
  runner.exec("tick 16");
  runner.exec("wait 6000");  // the 21st item
  auto* screen = dynamic_cast<pomrin::GrowthScreen*>(runner.find("game"));
  if (!screen) {
    state.SkipWithError("no growth screen");
    return;
  }
  const int have = static_cast<int>(screen->fruitMcList.size());
  if (items > have) screen->fruitSet(items - have);
  state.counters["items"] = static_cast<double>(screen->fruitMcList.size());
  measureTicks(state, [&] { runner.runTicks(1); });
}
BENCHMARK(BM_GrowthScreenTick)->Arg(21)->Arg(400);

// The floor of a tick: a stage whose root clip has one frame and nothing on it.
void BM_EmptyStageTick(benchmark::State& state) {
  pomrin::SymbolLibrary library;
  pomrin::ClipClasses none;
  library.useClasses(none);
  library.loadLayoutText(R"({"symbols": {"Empty": {"frames": 1}}})", "empty.json");
  pomrin::Stage stage(library, 30, 1);
  stage.createRoot("Empty");
  measureTicks(state, [&] { stage.tick(); });
}
BENCHMARK(BM_EmptyStageTick);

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
