/*
 * Keeps the display tree: ownership and order of children, bounds in stage coordinates, pointer
 * listeners and the leaf kinds. Each node registers with its stage when constructed and gives up
 * its id when discarded or destroyed. Removal has two parts: the subtree is marked as discarded at
 * once, then passed to the stage's bury, so code still running on a removed node can test alive().
 */
#include "engine/node.h"

#include <charconv>

#include "engine/check.h"
#include "engine/clip.h"
#include "engine/stage.h"

namespace pomrin {

Node::Node(Stage& stage, NodeKind kind) : stage_(&stage), kind_(kind) {
  id_ = stage.registerNode(this);
}

Node::~Node() {
  // markDiscarded has already cleared the id of a discarded node, so it is not unregistered twice.
  if (id_.valid()) stage_->unregisterNode(id_);
}

bool Node::inTree() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return !discarded_ && n == stage_->rootClip();
}

Clip* Node::parentClip() const { return dynamic_cast<Clip*>(parent_); }

Clip& Node::root() const {
  POMRIN_ASSERT(stage_->rootClip(), "the node is on a stage with a root clip");
  return *stage_->rootClip();
}

Node* Node::child(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

void Node::needFailed(std::string_view name) const {
  const std::string message =
      "no child '" + std::string(name) + "' of '" + name_ + "' of the kind its clip class needs";
  assertFailed("need(name)", message.c_str(), __FILE__, __LINE__);
}

Node* Node::addChild(std::unique_ptr<Node> node) {
  return addChildAt(std::move(node), children_.size());
}

Node* Node::addChildAt(std::unique_ptr<Node> node, size_t index) {
  POMRIN_ASSERT(node && !node->parent_, "a child is added once, to one parent");
  Node* raw = node.get();
  // Code still running on a discarded node may go on adding children. The newcomer is discarded
  // too, and buried rather than destroyed here, because its pointer is still returned.
  if (discarded_) {
    raw->markDiscarded();
    stage_->bury(std::move(node));
    return raw;
  }
  raw->parent_ = this;
  children_.insert(children_.begin() + static_cast<long>(std::min(index, children_.size())),
                   std::move(node));
  // The script runs after the insertion, so it sees its parent and siblings. Under a node outside
  // the tree it stays pending. The script may discard the clip, so the node returned need not be
  // alive.
  if (auto* clip = dynamic_cast<Clip*>(raw); clip && clip->pendingScripts() && raw->inTree()) {
    clip->runPendingScripts();
  }
  return raw;
}

size_t Node::childIndex(const Node* node) const {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == node) return i;
  }
  POMRIN_ASSERT(false, "not a child");
  return children_.size();
}

void Node::setChildIndex(const Node* node, size_t index) {
  size_t from = childIndex(node);
  if (from >= children_.size()) return;
  // The index counts in the list without the moved child: in A B C D, moving A to 2 gives B C A D.
  index = std::min(index, children_.size() - 1);
  auto owned = std::move(children_[from]);
  children_.erase(children_.begin() + static_cast<long>(from));
  children_.insert(children_.begin() + static_cast<long>(index), std::move(owned));
}

void Node::moveToBack(std::span<Node* const> nodes) {
  // A fresh stamp tells the listed children from the rest without a search or a reset of old
  // stamps. For A B C D and the list C, A the result is C A B D.
  const uint32_t mark = stage_->nextMark();
  std::vector<Node*>& order = stage_->scratchNodes();
  order.clear();
  for (Node* n : nodes) {
    POMRIN_ASSERT(n->parent_ == this && n->mark_ != mark, "not a distinct child");
    n->mark_ = mark;
    order.push_back(n);
  }
  for (const auto& c : children_) {
    if (c->mark_ != mark) order.push_back(c.get());
  }
  // Checked before any slot is released: a node left out would be lost, and one listed twice would
  // have two owners.
  POMRIN_ASSERT(order.size() == children_.size(), "the new order holds every child once");
  // The same nodes in a new order: ownership passes from slot to slot.
  for (auto& c : children_) static_cast<void>(c.release());
  for (size_t i = 0; i < order.size(); ++i) children_[i].reset(order[i]);
}

std::unique_ptr<Node> Node::detach(Node* node) {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == node) {
      auto owned = std::move(children_[i]);
      children_.erase(children_.begin() + static_cast<long>(i));
      // addChildAt accepts only a node without a parent, so a detached one can be added again.
      owned->parent_ = nullptr;
      return owned;
    }
  }
  return nullptr;
}

void Node::removeChild(Node* node) {
  auto owned = detach(node);
  if (!owned) return;
  owned->markDiscarded();
  stage_->bury(std::move(owned));
}

// Children are marked but stay owned by their parents, so the subtree is buried as one piece.
void Node::markDiscarded() {
  if (discarded_) return;
  discarded_ = true;
  stage_->unregisterNode(id_);
  id_ = NodeId{};
  for (auto& c : children_) c->markDiscarded();
}

Transform Node::localToStage() const {
  // Works outward from the node, the root's own transform included. A node at x 10 in a parent at
  // x 100 with scaleX 2 gets tx = 10 * 2 + 100 = 120.
  Transform t{scaleX, scaleY, x, y};
  for (const Node* p = parent_; p; p = p->parent_)
    t = t.then(Transform{p->scaleX, p->scaleY, p->x, p->y});
  return t;
}

Point Node::globalToLocal(Point p) const {
  Transform t = localToStage();
  // Undoes scale and translation per axis: with sx 2 and tx 120, stage x 130 becomes 5. An axis
  // with scale 0 has no inverse and gives 0.
  return Point{t.sx != 0 ? (p.x - t.tx) / t.sx : 0, t.sy != 0 ? (p.y - t.ty) / t.sy : 0};
}

void Node::unionBounds(const Transform& t, Rect& out) const {
  // An empty rectangle adds nothing to the union, so clips count only through their children.
  // Invisible nodes count as well.
  out = out.united(t.apply(ownBounds()));
  for (const auto& c : children_) {
    c->unionBounds(Transform{c->scaleX, c->scaleY, c->x, c->y}.then(t), out);
  }
}

Rect Node::stageBounds() const {
  Rect r;
  unionBounds(localToStage(), r);
  return r;
}

bool Node::hitTestObject(const Node& other) const {
  return stageBounds().overlaps(other.stageBounds());
}

void Node::listen(PointerEvent type, const Node& owner, std::string key, std::function<void()> fn) {
  // Nothing is registered when either side is already discarded; the caller gets no sign of it.
  if (discarded_ || !owner.alive()) return;
  pointer_[static_cast<int>(type)].add(owner.id(), std::move(key), std::move(fn));
}

void Node::unlisten(PointerEvent type, const Node& owner, const std::string& key) {
  pointer_[static_cast<int>(type)].remove(owner.id(), key);
}

bool Node::listening(PointerEvent type, const Node& owner, const std::string& key) const {
  return owner.alive() && pointer_[static_cast<int>(type)].has(owner.id(), key);
}

bool Node::hasListeners(PointerEvent type) const {
  return !pointer_[static_cast<int>(type)].empty();
}

void Node::emitPointer(PointerEvent type) {
  if (discarded_) return;
  pointer_[static_cast<int>(type)].emit(*stage_);
}

Picture::Picture(Stage& stage, std::string picture) : Node(stage, NodeKind::Picture) {
  setPicture(std::move(picture));
}

void Picture::setPicture(std::string picture) {
  picture_ = std::move(picture);
  const PictureInfo* info = stage_->library().picture(picture_);
  // The node's origin lies at ax, ay inside the picture: size 40 by 60 with ax 20 and ay 60 gives
  // x -20, y -60. A name the library does not know gives empty bounds, which overlap nothing.
  bounds_ = info ? Rect{-info->ax, -info->ay, info->w, info->h} : Rect{};
}

bool parseColor(std::string_view text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  uint8_t v[4] = {0, 0, 0, 255};
  // Seven characters give three passes, leaving alpha at 255; nine give four.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const char* b = text.data() + 1 + i * 2;
    auto [ptr, ec] = std::from_chars(b, b + 2, v[i], 16);
    // The pointer test rejects pairs such as "1g", where from_chars succeeds after one digit. out
    // is written only once every pair has parsed.
    if (ec != std::errc() || ptr != b + 2) return false;
  }
  out = Color{v[0], v[1], v[2], v[3]};
  return true;
}

TextField::TextField(Stage& stage, TextStyle style)
    : Node(stage, NodeKind::Text), style_(std::move(style)) {}

RectShape::RectShape(Stage& stage, double w_, double h_, Color color_)
    : Node(stage, NodeKind::Rect), w(w_), h(h_), color(color_) {}

}  // namespace pomrin
