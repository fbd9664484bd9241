// pomrin2: the game in a window, or headless with the scenario runner (--headless).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "app/autoplay.h"
#include "app/desktop_host.h"
#include "app/paths.h"
#include "app/scenario_runner.h"
#include "build_config.h"

int main(int argc, char** argv) {
  CLI::App cli{"pomrin2: the game in a window, or headless driven by runner commands"};
  bool headless = false, autoplay = false;
  std::string dataDir, script;
  std::string assetsDir = pomrin::build::kSourceAssetsDir, artDir = pomrin::build::kBuiltArtDir;
  uint64_t seed = 0;
  bool seedGiven = false;
  int64_t clockMs = 0;
  cli.add_flag("--headless", headless, "Run without a window, driven by runner commands");
  cli.add_flag("--autoplay", autoplay,
               "Headless: play the record through all nine endings and the epilogue, then "
               "print one line of JSON (exit code 1 when an ending was missed)");
  cli.add_option("--data-dir", dataDir,
                 "Folder of the save record (default: the per-user data folder)");
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator");
  auto* clockOpt =
      cli.add_option("--clock", clockMs, "Headless: wall clock at start, ms since 1970");
  cli.add_option("--script", script, "Headless: read commands from this file instead of stdin");
  cli.add_option("--assets", assetsDir, "Folder of the game's data files");
  cli.add_option("--art", artDir, "Folder of the rendered pictures");
  CLI11_PARSE(cli, argc, argv);
  seedGiven = seedOpt->count() > 0;
  if (dataDir.empty()) dataDir = pomrin::defaultDataDir(pomrin::build::kAppId);

  if (!headless) {
    pomrin::DesktopOptions o{assetsDir,
                             artDir,
                             pomrin::build::kBuiltSoundDir,
                             dataDir,
                             pomrin::build::kAppId,
                             pomrin::build::kTickRate,
                             seedGiven ? seed : static_cast<uint64_t>(time(nullptr))};
    return pomrin::runDesktop(o);
  }

  pomrin::RunnerOptions o;
  o.dataDir = dataDir;
  o.seed = seedGiven ? seed : 1;
  if (clockOpt->count()) {
    if (static_cast<double>(clockMs < 0 ? -(clockMs + 1) : clockMs) >= pomrin::kMaxClockMs) {
      std::cerr << "pomrin2: --clock stays within 1e15 ms of 1970\n";
      return 2;
    }
    o.clockMs = clockMs;
  }
  o.assetsDir = assetsDir;
  o.artDir = artDir;
  o.appId = pomrin::build::kAppId;
  o.tickRate = pomrin::build::kTickRate;
  std::unique_ptr<pomrin::ScenarioRunner> runner;
  try {
    runner = std::make_unique<pomrin::ScenarioRunner>(o);
  } catch (const std::exception& e) {
    std::cerr << "pomrin2: " << e.what() << "\n";
    return 2;
  }
  if (autoplay) {
    pomrin::AutoplayResult result = pomrin::autoplay(*runner);
    std::cout << result.json() << "\n" << std::flush;
    _exit(result.complete() ? 0 : 1);
  }
  std::ifstream file;
  if (!script.empty()) {
    file.open(script);
    if (!file) {
      std::cerr << "pomrin2: cannot read " << script << "\n";
      return 2;
    }
  }
  std::istream& in = script.empty() ? std::cin : file;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos ||
        line[line.find_first_not_of(" \t")] == '#')
      continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::cout << runner->exec(line) << "\n" << std::flush;
    if (runner->quitRequested()) break;
  }
  // The end of input, or quit: end at once, as if the app were killed.
  std::cout.flush();
  _exit(0);
}
