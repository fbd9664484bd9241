#pragma once
// [SECTION] Hosts: what runs the game, chosen by name from one table.
//   desktop  - a resizable SDL window with the stage letterboxed in it (desktop builds)
//   headless - the scenario runner on standard input or a script, or the autoplay
//              (desktop builds)
//   web      - the browser's canvas, ticked from animation frames (the browser build)
// Each host makes its services from the service set table (app/service_sets.h).

#include <span>
#include <string>
#include <string_view>

#include "shell/game.h"

namespace pomrin {

struct HostOptions {
  GameConfig game{};
  std::string services{};    // the service set by name; "" = the host's usual one
  std::string script{};      // headless: commands from this file; "" = standard input
  bool autoplay = false;     // headless: play through every ending instead of commands
  std::string drawnTexts{};  // headless: at the end, write the texts drawn, by font, here
};

struct HostEntry {
  const char* name;
  // Runs the game until it ends; the process's exit code (2: broken data or options).
  int (*run)(const HostOptions& options);
};

// The hosts this build has, its usual one first.
std::span<const HostEntry> hosts();
// Runs the host named `name`; an unknown name is reported on stderr with the choices (2).
int runHost(std::string_view name, const HostOptions& options);

int runDesktop(const HostOptions& options);
int runHeadless(const HostOptions& options);
int runWeb(const HostOptions& options);

}  // namespace pomrin
