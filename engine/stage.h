#pragma once
// [SECTION] The stage: owner of the display tree, the clock, timers, per-tick handlers
// and input dispatch. The host (desktop window, headless runner, tests) drives it:
// it calls tick() at the tick rate and hands in input and app notifications between
// ticks, then takes the draw list (draw_list.h) back.
//
// The order of one tick (Stage::tick, the one place this is done):
//  1. timeline advance: every playing clip, parents before their children;
//  2. timers: every timer that fell due up to this tick's game time fires, in due order
//     (earlier due first; equal due times in the order the timers were created);
//  3. per-tick handlers, in registration order;
//  4. (the host renders afterwards).
//
// Everything runs on one thread. A handler may go to another frame, change screens,
// add or remove handlers and remove clips, including the clip that is handling the
// event: discarded nodes get no further events, their handlers and timers are dropped,
// and their memory is freed only when the outermost call into the stage returns.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/node.h"
#include "engine/signal.h"
#include "engine/symbol.h"

namespace pomrin {

// What the host attaches to a stage for the game's own use (services, save record).
struct StageContext {
  virtual ~StageContext() = default;
};

enum class InputMode { TouchPoint, Gesture };

// The wall clock, in ms since 1970. The headless host moves it with the ticks.
struct WallClock {
  virtual ~WallClock() = default;
  virtual int64_t nowMs() const = 0;
};

class Stage {
 public:
  Stage(const SymbolLibrary& library, int tickRate, uint64_t seed);
  ~Stage();

  const SymbolLibrary& library() const { return library_; }
  int tickRate() const { return tickRate_; }
  // Ticks run so far.
  int64_t ticks() const { return tick_; }
  // Game time in ms: ticks * 1000 / tick rate (during a timer event, its due time).
  double gameTimeMs() const { return gameTime_; }
  int64_t wallClockMs() const;
  void setWallClock(const WallClock* clock) { clock_ = clock; }
  // A random real in [0, 1).
  double random();

  void setContext(StageContext* ctx) { context_ = ctx; }
  template <class T>
  T& context() const {
    return *static_cast<T*>(context_);
  }

  // [SECTION] The tree.
  // Creates the root clip from a symbol and starts it (its frame-1 scripts run).
  Clip& createRoot(const std::string& symbol);
  Clip* rootClip() const { return root_.get(); }
  // Creates a clip by linkage name, on its frame 1 with its frame-1 children; its
  // scripts run when it is added to the tree. Asserts that the symbol exists.
  std::unique_ptr<Clip> create(const std::string& symbol);
  // Creates the node a placement describes.
  std::unique_ptr<Node> instantiate(const Placement& p);
  // The node behind a handle, or nullptr once it has been discarded.
  Node* resolve(NodeId id) const;
  template <class T>
  T* resolveAs(NodeId id) const {
    return dynamic_cast<T*>(resolve(id));
  }
  bool isAlive(NodeId id) const { return resolve(id) != nullptr; }

  // [SECTION] Time.
  // Runs one tick.
  void tick();
  void onTick(const Node& owner, std::string key, std::function<void()> fn);
  void offTick(const Node& owner, const std::string& key);
  bool hasTick(const Node& owner, const std::string& key) const;

  // [SECTION] Input and app notifications (between ticks).
  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  // A horizontal swipe gesture: +1 to the right, -1 to the left, 0 none. Only
  // delivered in gesture mode.
  void swipe(int offsetX);
  void activate();
  void deactivate();
  bool pointerIsDown() const { return down_; }

  InputMode inputMode() const { return inputMode_; }
  void setInputMode(InputMode mode) { inputMode_ = mode; }

  // Stage-wide listeners: a release anywhere, swipes, the app's notifications.
  void onStageRelease(const Node& owner, std::string key, std::function<void()> fn);
  void offStageRelease(const Node& owner, const std::string& key);
  bool hasStageRelease(const Node& owner, const std::string& key) const;
  void onSwipe(const Node& owner, std::string key, std::function<void(int)> fn);
  void offSwipe(const Node& owner, const std::string& key);
  void onActivate(const Node& owner, std::string key, std::function<void()> fn);
  void offActivate(const Node& owner, const std::string& key);
  void onDeactivate(const Node& owner, std::string key, std::function<void()> fn);
  void offDeactivate(const Node& owner, const std::string& key);

  // The topmost visible, input-enabled leaf under a stage point, or nullptr.
  Node* hitTest(Point p) const;

  // [SECTION] Internals used by nodes, clips and timers.
  NodeId registerNode(Node* node);
  void unregisterNode(NodeId id);
  // Keeps a detached subtree until no call into the stage is running.
  void bury(std::unique_ptr<Node> node);
  // Number of nested calls into the stage now running.
  int depth() const { return depth_; }
  // A fresh stamp for marking nodes in one pass (Node::moveToBack).
  uint32_t nextMark() { return ++mark_; }
  // A list of nodes that keeps its capacity, for one pass at a time that runs no script
  // (Node::moveToBack, the discards of a frame change).
  std::vector<Node*>& scratchNodes() { return scratchNodes_; }
  // A list of handles that keeps its capacity, for a pass that runs scripts (which may
  // start passes of their own); hand it back with giveIdList.
  std::vector<NodeId>* takeIdList();
  void giveIdList(std::vector<NodeId>* list);

  // Scope of one call into the stage from outside: frees buried nodes at its end.
  class Scope {
   public:
    explicit Scope(Stage& s) : s_(s) { ++s_.depth_; }
    ~Scope();

   private:
    Stage& s_;
  };

  // Timers, driven by game time. Owned through Timer (timer.h).
  struct TimerRec;
  uint32_t timerCreate(const Node& owner, double periodMs, int repeatCount);
  void timerDestroy(uint32_t id);
  TimerRec* timer(uint32_t id);

 private:
  void advanceTimelines();
  void fireTimers();
  std::vector<NodeId> pathTo(Node* leaf) const;
  void emitPath(const std::vector<NodeId>& path, PointerEvent type);
  void updateHover(Point p);

  const SymbolLibrary& library_;
  int tickRate_;
  std::mt19937_64 rng_;
  int64_t tick_ = 0;
  double gameTime_ = 0;
  const WallClock* clock_ = nullptr;
  StageContext* context_ = nullptr;

  struct Slot {
    Node* node = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::unique_ptr<Clip> root_;
  std::vector<std::unique_ptr<Node>> graveyard_;
  int depth_ = 0;
  uint32_t mark_ = 0;
  std::vector<Node*> scratchNodes_;
  std::vector<std::unique_ptr<std::vector<NodeId>>> idLists_;
  std::vector<std::unique_ptr<std::vector<NodeId>>> idListsOut_;
  // The timeline advance's walk and its snapshot of clips: kept, so that a steady tick
  // allocates nothing.
  std::vector<const Node*> walk_;
  std::vector<std::pair<Clip*, NodeId>> advanceOrder_;

  Signal<> tickSignal_, stageRelease_, activate_, deactivate_;
  Signal<int> swipe_;
  std::vector<std::unique_ptr<TimerRec>> timers_;
  uint32_t nextTimerId_ = 1;

  InputMode inputMode_ = InputMode::TouchPoint;
  bool down_ = false;
  Point downAt_;
  std::vector<NodeId> pressPath_, hoverPath_;
};

struct Stage::TimerRec {
  uint32_t id = 0;
  NodeId owner;
  double period = 1;
  int repeat = 0;  // 0 = unlimited
  int count = 0;
  bool running = false;
  double due = 0;
  Signal<> listeners;
};

}  // namespace pomrin
