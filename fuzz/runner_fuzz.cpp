// The scenario runner's command stream: each input is up to 64 command lines, run on a
// fresh game whose record lives in memory. Every answer must be one line of ok, JSON or
// error; no input may crash, hang or reach undefined behaviour.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/scenario_runner.h"

namespace {

std::unique_ptr<pomrin::ScenarioRunner> makeRunner() {
  // In memory, and at most 100 ticks a command: one input stays within a few thousand
  // ticks.
  return std::make_unique<pomrin::ScenarioRunner>(
      pomrin::GameConfig{.dataDir = "", .clockMs = 1'700'000'000'000, .maxTicks = 100});
}

}  // namespace

// Command lines run over the whole round, printed when it ends (fuzz.sh reports them).
static uint64_t linesRun = 0;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit([] {
    std::fprintf(stderr, "fuzz_runner: %llu runner lines run\n",
                 static_cast<unsigned long long>(linesRun));
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh game for every input: what an input does depends on that input alone, so a
  // finding saved by libFuzzer reproduces when it is run by itself.
  auto runner = makeRunner();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  for (int n = 0; n < 64 && std::getline(in, line); ++n) {
    // A screenshot writes a file named by the input: not something to fuzz.
    if (line.find("screenshot") != std::string::npos) continue;
    const std::string answer = runner->exec(line);
    ++linesRun;
    if (answer.find('\n') != std::string::npos) std::abort();
    if (answer != "ok" && answer.rfind("error: ", 0) != 0 && answer[0] != '{' && answer[0] != '[')
      std::abort();
    if (runner->quitRequested()) break;
  }
  return 0;
}
