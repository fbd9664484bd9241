#pragma once
// What a test or a script reads back from a running game, the same in every host: the
// scenario runner's `state` and `tree` answers and its node finder. The browser's page
// reads the game through these too.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/node.h"
#include "shell/game.h"

namespace pomrin {

// Finds a node by path of instance names from the root clip ("game/albumBtn"), or by
// one instance name among the visible nodes, depth first; nullptr when there is none.
Node* findNode(const Stage& stage, const std::string& path);

// The `state` answer: the root clip's label and frame, the tick, the wall clock, the
// main timeline's flags and every save key.
std::string stateAnswer(Game& game);

// The `tree` answer: the subtree at `path` ("" = the root clip) as JSON, or an error
// naming the path.
std::string treeAnswer(Game& game, const std::string& path);

// The JSON form of a node and its subtree (as `tree` prints it).
nlohmann::json nodeJson(const Node& node);

}  // namespace pomrin
