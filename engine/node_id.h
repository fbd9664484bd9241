#pragma once
#include <cstdint>

namespace pomrin {

// A checked handle to a node: a slot index and the generation of that slot. A handle
// to a discarded node no longer resolves, so nothing can reach freed memory through it.
struct NodeId {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool valid() const { return generation != 0; }
  friend bool operator==(const NodeId&, const NodeId&) = default;
};

}  // namespace pomrin
