#pragma once
// The desktop host: a real SDL2 window with the 640 x 960 stage letterboxed into it,
// ticking the game at its tick rate.

#include <string>

namespace pomrin {

struct DesktopOptions {
  std::string assetsDir, artDir, soundDir, dataDir, appId;
  int tickRate = 30;
  uint64_t seed = 0;
};

// Runs until the window is closed; returns the process exit code.
int runDesktop(const DesktopOptions& options);

}  // namespace pomrin
