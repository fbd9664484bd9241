// pomrin2: the game in a window, or headless with the scenario runner (--headless).
#include <CLI/CLI.hpp>
#include <ctime>
#include <iostream>

#include "app/hosts.h"
#include "app/paths.h"
#include "app/scenario_runner.h"

int main(int argc, char** argv) {
  using namespace pomrin;
  CLI::App cli{"pomrin2: the game in a window, or headless driven by runner commands"};
  HostOptions o;
  bool headless = false;
  uint64_t seed = 0;
  int64_t clockMs = 0;
  cli.add_flag("--headless", headless, "Run without a window, driven by runner commands");
  cli.add_flag("--autoplay", o.autoplay,
               "Headless: play the record through all nine endings and the epilogue, then "
               "print one line of JSON (exit code 1 when an ending was missed)");
  cli.add_option("--data-dir", o.game.dataDir,
                 "Folder of the save record (default: the per-user data folder; headless: a "
                 "fresh temporary folder, removed at the end)");
  // The option pointers are kept so that count() can tell a value given as 0 from one left out.
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator");
  auto* clockOpt =
      cli.add_option("--clock", clockMs, "Headless: wall clock at start, ms since 1970");
  cli.add_option("--script", o.script, "Headless: read commands from this file instead of stdin");
  cli.add_option("--drawn-texts", o.drawnTexts,
                 "Headless: at the end, write every text drawn, by font, to this file (JSON)");
  cli.add_option("--assets", o.game.assetsDir, "Folder of the game's data files");
  cli.add_option("--art", o.game.artDir, "Folder of the rendered pictures");
  cli.add_option("--services", o.services,
                 "Window: the service set (desktop, headless or simulated; default desktop)");
  // Returns from main at once on --help or a bad argument, so nothing below runs on half-read
  // options.
  CLI11_PARSE(cli, argc, argv);

  if (!headless) {
    // Without --seed the current second is the seed, so two starts within one second share it.
    o.game.seed = seedOpt->count() ? seed : static_cast<uint64_t>(time(nullptr));
    // Filled in only for the window: the headless host takes an empty folder as the request for a
    // temporary one.
    if (o.game.dataDir.empty()) o.game.dataDir = defaultDataDir(o.game.appId);
    return runHost("desktop", o);
  }
  // Without --seed the configuration's own default stays, not the time.
  if (seedOpt->count()) o.game.seed = seed;
  if (clockOpt->count()) {
    // Adding 1 before negating keeps the lowest int64 from overflowing: it becomes the highest
    // one, and -1000 is measured as 999.
    if (static_cast<double>(clockMs < 0 ? -(clockMs + 1) : clockMs) >= kMaxClockMs) {
      std::cerr << "pomrin2: --clock stays within 1e15 ms of 1970\n";
      return 2;
    }
    o.game.clockMs = clockMs;
  }
  return runHost("headless", o);
}
