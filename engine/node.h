#pragma once
// [SECTION] Display nodes: the retained display tree of the stage.
//   Node      - position, scale, opacity, visibility, children, bounds, input listeners
//   Picture   - shows one picture of the art manifest
//   TextField - shows a text in the game's font
//   RectShape - a plain rectangle (hit areas, fills)
// Clips (timelines) are in clip.h.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "engine/node_id.h"
#include "engine/node_pool.h"
#include "engine/signal.h"

namespace pomrin {

class Stage;
class Clip;
struct Placement;

enum class NodeKind { Clip, Picture, Text, Rect };

// Pointer events delivered to nodes. Press, Release, Click and TouchMove bubble from
// the node under the pointer up to the root; RollOut goes to each node the pointer left.
enum class PointerEvent { Press, Release, Click, RollOut, TouchMove };
inline constexpr int kPointerEventCount = 5;

class Node {
 public:
  Node(Stage& stage, NodeKind kind);
  virtual ~Node();
  // Nodes and their lists live in the node pool (node_pool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeKind kind() const { return kind_; }
  NodeId id() const { return id_; }
  Stage& stage() const { return *stage_; }
  // False once the node has been discarded (removed from the tree).
  bool alive() const { return !discarded_; }
  // True while the node hangs below the stage's root clip.
  bool inTree() const;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  Node* parent() const { return parent_; }
  Clip* parentClip() const;
  // The stage's root clip.
  Clip& root() const;

  // Properties, in the parent's coordinate space. A negative scaleX mirrors.
  double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;
  bool visible = true;
  // False: pointer input passes through this node and its children.
  bool mouseEnabled = true;

  // [SECTION] Children, back to front.
  using Children = std::vector<std::unique_ptr<Node>, PoolAllocator<std::unique_ptr<Node>>>;
  const Children& children() const { return children_; }
  size_t numChildren() const { return children_.size(); }
  Node* childAt(size_t index) const { return children_.at(index).get(); }
  // First child with that instance name, or nullptr.
  Node* child(std::string_view name) const;
  // A child that this node's clip class declares it needs (ChildNeed, checked against the
  // layout at start): its absence is a programmer's mistake and asserts, naming it.
  template <class T = Node>
  T& need(std::string_view name) const {
    T* found = dynamic_cast<T*>(child(name));
    if (!found) needFailed(name);
    return *found;
  }
  template <class T>
  T* childAs(std::string_view name) const {
    return dynamic_cast<T*>(child(name));
  }
  // Adds a node in front of the others; a clip made by code runs its frame-1 script
  // here if this node is in the tree.
  Node* addChild(std::unique_ptr<Node> node);
  Node* addChildAt(std::unique_ptr<Node> node, size_t index);
  // Moves a child to an index (0 = back), shifting the others.
  void setChildIndex(const Node* node, size_t index);
  // Puts these children (distinct, each a child of this node) at the back, in this
  // order, with the others in front of them in their order: what setChildIndex(nodes[i],
  // i) for each i in turn does, in one pass.
  void moveToBack(std::span<Node* const> nodes);
  size_t childIndex(const Node* node) const;
  // Discards a child and its subtree: no further events; memory is freed when nothing
  // runs on it any more.
  void removeChild(Node* node);

  // [SECTION] Geometry.
  // Local bounds of this node alone (pictures, texts, rectangles); empty for clips.
  virtual Rect ownBounds() const { return Rect{}; }
  // Bounds of this node and its subtree, in stage coordinates.
  Rect stageBounds() const;
  // The bounding-box overlap test of two nodes, in stage coordinates.
  bool hitTestObject(const Node& other) const;
  Transform localToStage() const;
  Point globalToLocal(Point stagePoint) const;

  // [SECTION] Input listeners. owner is the node whose handler it is; when the owner
  // is discarded the listener is dropped.
  void listen(PointerEvent type, const Node& owner, std::string key, std::function<void()> fn);
  void unlisten(PointerEvent type, const Node& owner, const std::string& key);
  bool listening(PointerEvent type, const Node& owner, const std::string& key) const;
  bool hasListeners(PointerEvent type) const;
  void emitPointer(PointerEvent type);

  // Set by the layout for children it places; nullptr for nodes made by code.
  const Placement* placement() const { return placement_; }
  void setPlacement(const Placement* p) { placement_ = p; }

 protected:
  friend class Stage;
  friend class Clip;
  void markDiscarded();
  std::unique_ptr<Node> detach(Node* node);

  Stage* stage_;
  NodeKind kind_;
  NodeId id_;
  bool discarded_ = false;
  std::string name_;
  Node* parent_ = nullptr;
  Children children_;
  const Placement* placement_ = nullptr;
  Signal<> pointer_[kPointerEventCount];
  uint32_t mark_ = 0;  // moveToBack's stamp

 private:
  [[noreturn]] void needFailed(std::string_view name) const;
  void unionBounds(const Transform& t, Rect& out) const;
};

class Picture : public Node {
 public:
  Picture(Stage& stage, std::string picture);
  const std::string& picture() const { return picture_; }
  void setPicture(std::string picture);
  Rect ownBounds() const override { return bounds_; }

 private:
  std::string picture_;
  Rect bounds_;
};

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};
// Parses "#rrggbb" or "#rrggbbaa"; false on anything else.
bool parseColor(std::string_view text, Color& out);

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  std::string font = "regular";  // a font name of the game's font settings
  double size = 24;
  Color color{0x4a, 0x3a, 0x35, 255};
  TextAlign align = TextAlign::Left;
  double width = 200;         // wrap width
  double height = 40;         // box height (bounds only)
  double lineSpacing = 1.35;  // line height as a multiple of size
};

class TextField : public Node {
 public:
  TextField(Stage& stage, TextStyle style);
  const std::string& text() const { return text_; }
  void setText(std::string utf8) {
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    ++revision_;
  }
  // The whole text that the shown text is the start of, while a typewriter types it: the
  // lines are set for the whole text, so a word being typed does not jump to the next line.
  // Empty when the shown text is all there is.
  const std::string& layoutText() const { return layoutText_; }
  void setLayoutText(std::string utf8) {
    if (utf8 == layoutText_) return;
    layoutText_ = std::move(utf8);
    ++revision_;
  }
  // Goes up by one with each change of the text (a renderer keeps its layout until then).
  uint32_t revision() const { return revision_; }
  const TextStyle& style() const { return style_; }
  Rect ownBounds() const override { return Rect{0, 0, style_.width, style_.height}; }

 private:
  TextStyle style_;
  std::string text_;
  std::string layoutText_;
  uint32_t revision_ = 0;
};

class RectShape : public Node {
 public:
  RectShape(Stage& stage, double w, double h, Color color);
  double w, h;
  Color color;
  Rect ownBounds() const override { return Rect{0, 0, w, h}; }
};

}  // namespace pomrin
