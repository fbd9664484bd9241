/*
 * Walks the tree depth first, each parent before its children and children in list order, so later
 * items lie over earlier ones. Transforms and opacity combine on the way down, and a hidden node
 * drops its whole subtree.
 */
#include "engine/draw_list.h"

namespace pomrin {

namespace {
void collect(const Node& n, const Transform& parent, double parentAlpha,
             std::vector<DrawItem>& out) {
  if (!n.visible) return;
  const double alpha = parentAlpha * n.alpha;
  if (alpha <= 0) return;
  Transform t = Transform{n.scaleX, n.scaleY, n.x, n.y}.then(parent);
  if (n.kind() != NodeKind::Clip) {
    bool draw = true;
    // A clear rectangle or empty text yields no item itself, but its children are still visited.
    if (n.kind() == NodeKind::Rect) draw = static_cast<const RectShape&>(n).color.a > 0;
    if (n.kind() == NodeKind::Text) draw = !static_cast<const TextField&>(n).text().empty();
    if (draw) out.push_back(DrawItem{n.kind(), t, alpha, &n});
  }
  for (const auto& c : n.children()) collect(*c, t, alpha, out);
}
}  // namespace

void collectDrawList(const Node& root, std::vector<DrawItem>& out) {
  out.clear();
  collect(root, Transform{}, 1.0, out);
}

}  // namespace pomrin
