// The scenario runner's command stream: each input is up to 64 command lines, run on a
// game whose record lives in memory. Every answer must be one line of ok, JSON or
// error; no input may crash, hang or reach undefined behaviour.
#include <cstdint>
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Starting the game is slow next to one input: one game serves many inputs, and a
  // fresh one starts now and then so that a long run does not drift into one state.
  static std::unique_ptr<pomrin::ScenarioRunner> runner;
  static int served = 0;
  if (!runner || ++served > 256) {
    runner.reset();
    runner = makeRunner();
    served = 0;
  }
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  for (int n = 0; n < 64 && std::getline(in, line); ++n) {
    // A screenshot writes a file named by the input: not something to fuzz.
    if (line.find("screenshot") != std::string::npos) continue;
    const std::string answer = runner->exec(line);
    if (answer.find('\n') != std::string::npos) std::abort();
    if (answer != "ok" && answer.rfind("error: ", 0) != 0 && answer[0] != '{' && answer[0] != '[')
      std::abort();
    if (runner->quitRequested()) {
      runner.reset();
      break;
    }
  }
  return 0;
}
