#pragma once
// Autoplay: plays the game headless from the record it finds (a fresh one: the first
// start) through all nine endings and the epilogue, using only what a player does: taps
// on buttons, swipes across items, releases to advance lines, closing windows and ads.
// It picks the choices that lead to each ending in turn (ending 1 to 9; the ninth new
// ending opens the epilogue) and stops when the epilogue has returned to the growth
// screen.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pomrin {

class ScenarioRunner;

struct AutoplayResult {
  std::vector<std::string> endings;  // the ending screens reached, in order
  bool epilogue = false;             // `ending2` was reached
  bool finished = false;             // back on the growth screen after the epilogue
  int64_t ticks = 0;
  double gameTimeMs = 0;
  double wallTimeMs = 0;
  nlohmann::json save;  // the final record (`state`'s "save")
  // True when end1 .. end9 and the epilogue were all reached.
  bool complete() const;
  // One line: endings, ending2, ticks, game and wall time, endn and the album flags.
  std::string json() const;
};

// Plays until the epilogue is over or maxTicks ticks have run.
AutoplayResult autoplay(ScenarioRunner& runner, int64_t maxTicks = 4'000'000);

}  // namespace pomrin
