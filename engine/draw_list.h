#pragma once
// What the host draws: the visible leaves of the display tree, back to front, each with
// its stage transform and accumulated opacity. The core never draws by itself.

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

namespace pomrin {

struct DrawItem {
  NodeKind kind = NodeKind::Picture;  // Picture, Text or Rect
  Transform transform;                // local -> stage
  double alpha = 1;
  const Node* node = nullptr;  // valid until the tree next changes
};

// Collects the draw list of a subtree (nodes invisible or with alpha 0 are skipped).
void collectDrawList(const Node& root, std::vector<DrawItem>& out);

}  // namespace pomrin
