#pragma once
// A named child that a per-tick path uses: looked up by name once, then reached through
// its checked handle. It is looked up by name again only when that child has gone
// (discarded, or replaced when its parent changed frames).

#include "engine/node.h"
#include "engine/stage.h"

namespace pomrin {

template <class T>
class ChildRef {
 public:
  // name must outlive the reference (a string literal).
  explicit ChildRef(const char* name) : name_(name) {}

  // A child the parent's clip class declares it needs (ChildNeed): asserts that it is
  // there, as Node::need does.
  T& need(const Node& parent) const {
    T* found = get(parent);
    return found ? *found : parent.need<T>(name_);
  }

  // The child of parent with this name and type, or nullptr.
  T* get(const Node& parent) const {
    if (Node* n = parent.stage().resolve(id_); n && n->parent() == &parent)
      return static_cast<T*>(n);
    T* found = parent.childAs<T>(name_);
    id_ = found ? found->id() : NodeId{};
    return found;
  }

 private:
  const char* name_;
  mutable NodeId id_;
};

}  // namespace pomrin
