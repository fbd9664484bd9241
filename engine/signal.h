#pragma once
// Keyed listener lists with safe re-entrant dispatch.
//
// A listener is registered by an owner node and a key (the handler's name, as a game
// script would name its method). Adding the same owner and key twice changes nothing,
// as re-adding an already registered handler does nothing on a phone's display list.
// During a dispatch:
//  - listeners added are not called until the next dispatch;
//  - listeners removed are not called after their removal;
//  - listeners whose owner has been discarded are skipped and dropped.
// Functions are copied before they are called, so a listener may add or remove
// listeners (or discard its owner) while it runs.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/node_id.h"

namespace pomrin {

class Stage;

// Tells whether a node is still in the game; implemented by the stage.
bool nodeAlive(const Stage& stage, NodeId id);

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  // Registers fn under (owner, key); a no-op when that pair is already registered.
  void add(NodeId owner, std::string key, Fn fn) {
    for (const Entry& e : entries_) {
      if (!e.removed && e.owner == owner && e.key == key) return;
    }
    entries_.push_back(Entry{owner, std::move(key), std::move(fn), false});
  }

  // Removes the listener (owner, key); a no-op when absent.
  void remove(NodeId owner, const std::string& key) {
    for (Entry& e : entries_) {
      if (!e.removed && e.owner == owner && e.key == key) e.removed = true;
    }
    compact();
  }

  // Removes every listener of owner.
  void removeOwner(NodeId owner) {
    for (Entry& e : entries_) {
      if (e.owner == owner) e.removed = true;
    }
    compact();
  }

  bool has(NodeId owner, const std::string& key) const {
    for (const Entry& e : entries_) {
      if (!e.removed && e.owner == owner && e.key == key) return true;
    }
    return false;
  }

  bool empty() const {
    for (const Entry& e : entries_) {
      if (!e.removed) return false;
    }
    return true;
  }

  // Calls the listeners registered before this call, in registration order.
  void emit(const Stage& stage, Args... args) {
    ++dispatching_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (entries_[i].removed) continue;
      if (!nodeAlive(stage, entries_[i].owner)) {
        entries_[i].removed = true;
        continue;
      }
      Fn fn = entries_[i].fn;
      fn(args...);
    }
    --dispatching_;
    compact();
  }

 private:
  struct Entry {
    NodeId owner;
    std::string key;
    Fn fn;
    bool removed;
  };

  void compact() {
    if (dispatching_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }

  std::vector<Entry> entries_;
  int dispatching_ = 0;
};

}  // namespace pomrin
