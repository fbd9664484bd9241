#pragma once
// The texts a headless run draws, by font: the text of every text field on the draw list
// of the root clip after each tick. The browser build cuts each font to the texts that
// can be drawn in it; a run's drawn texts (pomrin2 --headless --drawn-texts FILE) let a
// test hold that cut to what the game really draws (platform/web/tools/test_drawn_fonts.py).

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace pomrin {

class Stage;

class DrawnTexts {
 public:
  // Collects after every tick of `stage` from now on (a per-tick handler of its root clip).
  void watch(Stage& stage);
  // Adds the texts of the draw list of `root` now.
  void collect(const Node& root);
  // {"<font>": [texts, sorted], ...}.
  nlohmann::json json() const;

 private:
  std::map<std::string, std::set<std::string>> texts_;
  std::vector<DrawItem> items_;
};

}  // namespace pomrin
