// The headless host: the scenario runner reading one command per line from standard
// input or a script, or the autoplay. Without a data folder it never opens the player's
// record: it plays on a fresh temporary folder, says so on stderr and removes it at the
// end.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "app/autoplay.h"
#include "app/drawn_texts.h"
#include "app/hosts.h"
#include "app/scenario_runner.h"

namespace pomrin {

namespace {

// A new folder under the system's temporary folder; "" when none can be made.
std::string makeTemporaryDataDir() {
  std::error_code ec;
  const auto base = std::filesystem::temp_directory_path(ec);
  if (ec) return "";
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const auto dir = base / ("pomrin2-headless-" + std::to_string(rd()) + std::to_string(rd()));
    if (std::filesystem::create_directory(dir, ec)) return dir.string();
  }
  return "";
}

}  // namespace

int runHeadless(const HostOptions& options) {
  if (!options.services.empty() && options.services != "headless") {
    std::fprintf(stderr, "pomrin2: the headless host runs on the headless services\n");
    return 2;
  }
  GameConfig config = options.game;
  std::string temporary;
  if (config.dataDir.empty()) {
    temporary = makeTemporaryDataDir();
    if (temporary.empty()) {
      std::fprintf(stderr, "pomrin2: no --data-dir, and no temporary folder can be made\n");
      return 2;
    }
    std::fprintf(stderr,
                 "pomrin2: no --data-dir: the record lives in %s for this run (removed at "
                 "the end)\n",
                 temporary.c_str());
    config.dataDir = temporary;
  }
  // Every way out ends at once, as if the app were killed; the temporary folder goes
  // first.
  DrawnTexts drawn;
  auto end = [&](int code) {
    if (!options.drawnTexts.empty()) {
      std::ofstream out(options.drawnTexts);
      out << drawn.json().dump(1) << "\n";
      out.close();
      if (!out) {
        std::cerr << "pomrin2: cannot write " << options.drawnTexts << "\n";
        code = 2;
      }
    }
    std::cout.flush();
    if (!temporary.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(temporary, ec);
    }
    _exit(code);
  };
  std::unique_ptr<ScenarioRunner> runner;
  try {
    runner = std::make_unique<ScenarioRunner>(config);
  } catch (const std::exception& e) {
    std::cerr << "pomrin2: " << e.what() << "\n";
    end(2);
  }
  if (!options.drawnTexts.empty()) drawn.watch(runner->stage());
  if (options.autoplay) {
    AutoplayResult result = autoplay(*runner);
    std::cout << result.json() << "\n";
    end(result.complete() ? 0 : 1);
  }
  std::ifstream file;
  if (!options.script.empty()) {
    file.open(options.script);
    if (!file) {
      std::cerr << "pomrin2: cannot read " << options.script << "\n";
      end(2);
    }
  }
  std::istream& in = options.script.empty() ? std::cin : file;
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
  end(0);
  return 0;
}

}  // namespace pomrin
