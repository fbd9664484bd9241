/*
 * Runs the game's display tree in ticks and carries input to it. A tick advances the playing
 * clips, fires the timers that fell due, then calls the per-tick handlers, while pointer input is
 * hit-tested into a path of handles from a leaf up to the root and sent along it. Code run on the
 * way may discard nodes, so passes hold NodeId handles and resolve them again before use. The
 * entry points that run game code open a Scope, and discarded nodes wait in the graveyard until
 * the outermost one closes. Timer objects refer to their records here by id.
 */
#include "engine/stage.h"

#include <algorithm>
#include <cmath>

#include "engine/check.h"
#include "engine/timer.h"

namespace pomrin {

bool nodeAlive(const Stage& stage, NodeId id) { return stage.isAlive(id); }

// A rate of zero or less becomes 30, because the game-time calculations divide by the rate.
Stage::Stage(const SymbolLibrary& library, int tickRate, uint64_t seed)
    : library_(library), tickRate_(tickRate > 0 ? tickRate : 30), rng_(seed) {
  slots_.push_back(Slot{});  // index 0 is never used
}

// Members are destroyed in reverse order of declaration, so the timers and signals would go before
// the root. Freeing the nodes here first lets a Timer that dies with its node still reach
// timerDestroy() while the records exist.
Stage::~Stage() {
  root_.reset();
  graveyard_.clear();
}

// A nested call leaves the graveyard alone, since a handler further out may still be running on a
// node in it.
Stage::Scope::~Scope() {
  if (--s_.depth_ == 0) s_.graveyard_.clear();
}

int64_t Stage::wallClockMs() const { return clock_ ? clock_->nowMs() : 0; }

double Stage::random() {
  // 53 random bits give every double in [0, 1) on a 2^-53 grid, the same on every platform.
  return static_cast<double>(rng_() >> 11) * 0x1.0p-53;
}

// Reuses the slot freed last, if there is one. Its generation was raised on release, so after slot
// 5 is freed at generation 1 the next node there gets {5, 2}, and an old handle {5, 1} resolves to
// nullptr.
NodeId Stage::registerNode(Node* node) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  slots_[index].node = node;
  return NodeId{index, slots_[index].generation};
}

void Stage::unregisterNode(NodeId id) {
  if (!id.valid() || id.index >= slots_.size()) return;
  Slot& s = slots_[id.index];
  // A stale handle stops here, so a second release cannot put the slot on the free list twice and
  // give two nodes the same slot.
  if (s.generation != id.generation) return;
  s.node = nullptr;
  // Generation 0 marks an invalid handle, so a counter that wraps round goes on from 1.
  if (++s.generation == 0) s.generation = 1;
  freeSlots_.push_back(id.index);
}

Node* Stage::resolve(NodeId id) const {
  if (!id.valid() || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.generation == id.generation ? s.node : nullptr;
}

// The lists are held by unique_ptr, so a pointer handed out stays good when a nested pass takes
// another list and idListsOut_ grows.
std::vector<NodeId>* Stage::takeIdList() {
  if (idLists_.empty()) idLists_.push_back(std::make_unique<std::vector<NodeId>>());
  idListsOut_.push_back(std::move(idLists_.back()));
  idLists_.pop_back();
  return idListsOut_.back().get();
}

void Stage::giveIdList(std::vector<NodeId>* list) {
  list->clear();
  for (auto it = idListsOut_.begin(); it != idListsOut_.end(); ++it) {
    if (it->get() == list) {
      idLists_.push_back(std::move(*it));
      idListsOut_.erase(it);
      return;
    }
  }
  POMRIN_ASSERT(false, "not a list of takeIdList");
}

void Stage::bury(std::unique_ptr<Node> node) {
  if (depth_ == 0) return;  // nothing runs on it: freed right here
  graveyard_.push_back(std::move(node));
}

// [SECTION] Creation

std::unique_ptr<Clip> Stage::create(const std::string& symbol) {
  const SymbolDef* def = library_.find(symbol);
  POMRIN_ASSERT(def, "unknown symbol");
  ClipInit init{*this, *def};
  std::unique_ptr<Clip> clip;
  if (const ClipFactory* f = library_.classes().find(symbol)) {
    clip = (*f)(init);
  } else {
    clip = std::make_unique<Clip>(init);
  }
  clip->buildFirstFrame();
  return clip;
}

std::unique_ptr<Node> Stage::instantiate(const Placement& p) {
  std::unique_ptr<Node> n;
  switch (p.kind) {
    case Placement::Kind::Symbol:
      n = create(p.ref);
      break;
    case Placement::Kind::Picture:
      n = std::make_unique<Picture>(*this, p.ref);
      break;
    case Placement::Kind::Text: {
      auto t = std::make_unique<TextField>(*this, p.text);
      t->setText(p.value);
      n = std::move(t);
      break;
    }
    case Placement::Kind::Rect:
      n = std::make_unique<RectShape>(*this, p.w, p.h, p.color);
      break;
  }
  n->setName(p.name);
  n->setPlacement(&p);
  n->x = p.x;
  n->y = p.y;
  n->scaleX = p.scaleX;
  n->scaleY = p.scaleY;
  n->alpha = p.alpha;
  n->visible = p.visible;
  n->mouseEnabled = p.mouse;
  return n;
}

Clip& Stage::createRoot(const std::string& symbol) {
  Scope scope(*this);
  POMRIN_ASSERT(!root_, "the stage has one root clip");
  root_ = create(symbol);
  // The scripts run after root_ is set, so they already find the clip through rootClip().
  root_->runPendingScripts();
  return *root_;
}

// [SECTION] Time

void Stage::tick() {
  Scope scope(*this);
  ++tick_;
  // Computed from the tick count, not summed up, so rounding errors do not build up: at 30 ticks a
  // second, tick 3 is at 100 ms.
  gameTime_ = static_cast<double>(tick_) * 1000.0 / tickRate_;
  advanceTimelines();
  fireTimers();
  // The timer pass leaves gameTime_ at the due time of the last event, so it is set back to the
  // tick's own time for the handlers.
  gameTime_ = static_cast<double>(tick_) * 1000.0 / tickRate_;
  tickSignal_.emit(*this);
}

void Stage::advanceTimelines() {
  if (!root_) return;
  // Parents before children: a pre-order snapshot of the clips in the tree now. Every
  // node of the walk hangs below the root; one discarded later in this tick no longer
  // resolves and is skipped (a node leaves the tree only by being discarded).
  advanceOrder_.clear();
  walk_.clear();
  walk_.push_back(root_.get());
  while (!walk_.empty()) {
    const Node* n = walk_.back();
    walk_.pop_back();
    if (n->kind() == NodeKind::Clip)
      advanceOrder_.emplace_back(const_cast<Clip*>(static_cast<const Clip*>(n)), n->id());
    const auto& kids = n->children();
    // Pushed in reverse, so that the first child is popped first and the snapshot keeps the
    // children's order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      const Node* c = it->get();
      if (c->kind() == NodeKind::Clip || c->numChildren() > 0) walk_.push_back(c);
    }
  }
  for (const auto& [clip, id] : advanceOrder_) {
    // The stored pointer may dangle by now; it is compared with what the handle resolves to before
    // it is used.
    if (resolve(id) != clip) continue;
    if (clip->playing() && clip->bornTick() < tick_) clip->advance();
  }
}

uint32_t Stage::timerCreate(const Node& owner, double periodMs, int repeatCount) {
  auto rec = std::make_unique<TimerRec>();
  rec->id = nextTimerId_++;
  rec->owner = owner.id();
  // The minimum of 1 ms guarantees that each firing moves the due time forward, which the catch-up
  // loop in fireTimers() needs to reach its end.
  rec->period = std::max(1.0, periodMs);
  rec->repeat = std::max(0, repeatCount);
  timers_.push_back(std::move(rec));
  return timers_.back()->id;
}

void Stage::timerDestroy(uint32_t id) {
  for (auto& t : timers_) {
    if (t && t->id == id) {
      // An invalid owner marks the record as destroyed: timer() no longer finds it and
      // fireTimers() passes over it.
      t->running = false;
      // Keep the record while a timer event may be running on it; erased below.
      t->owner = NodeId{};
    }
  }
  if (depth_ == 0) std::erase_if(timers_, [](const auto& t) { return !t->owner.valid(); });
}

Stage::TimerRec* Stage::timer(uint32_t id) {
  for (auto& t : timers_) {
    if (t->id == id && t->owner.valid()) return t.get();
  }
  return nullptr;
}

// Searches afresh for the earliest due timer after each event, because a listener may create, stop
// or destroy timers. A timer shorter than a tick fires several times: with a 10 ms period from
// time 0 and a tick ending at 33.3 ms, it fires at 10, 20 and 30.
void Stage::fireTimers() {
  const double now = static_cast<double>(tick_) * 1000.0 / tickRate_;
  for (;;) {
    TimerRec* next = nullptr;
    for (auto& t : timers_) {
      if (!t->running || !t->owner.valid()) continue;
      if (!isAlive(t->owner)) {
        t->running = false;
        continue;
      }
      // The 1e-9 margin absorbs rounding in due times built by repeated addition; times that close
      // count as equal, and the lower id, created earlier, goes first.
      if (t->due <= now + 1e-9 && (!next || t->due < next->due - 1e-9 ||
                                   (std::abs(t->due - next->due) <= 1e-9 && t->id < next->id))) {
        next = t.get();
      }
    }
    if (!next) break;
    // A timer started by a listener counts from this due time, not from the tick's end, and may
    // therefore still fire within the same tick.
    gameTime_ = next->due;
    ++next->count;
    next->due += next->period;
    // Count, due time and running state are settled before the listeners run, so on the last
    // repeat a listener sees a stopped timer and can start it again.
    if (next->repeat > 0 && next->count >= next->repeat) next->running = false;
    next->listeners.emit(*this);
  }
  std::erase_if(timers_, [](const auto& t) { return !t->owner.valid(); });
}

// The handler is stored under the owner's handle, so the signal drops it once the owner is
// discarded. The stage-wide listeners below work the same way.
void Stage::onTick(const Node& owner, std::string key, std::function<void()> fn) {
  if (owner.alive()) tickSignal_.add(owner.id(), std::move(key), std::move(fn));
}
void Stage::offTick(const Node& owner, const std::string& key) {
  tickSignal_.remove(owner.id(), key);
}
bool Stage::hasTick(const Node& owner, const std::string& key) const {
  return owner.alive() && tickSignal_.has(owner.id(), key);
}

// [SECTION] Input

void Stage::onStageRelease(const Node& owner, std::string key, std::function<void()> fn) {
  if (owner.alive()) stageRelease_.add(owner.id(), std::move(key), std::move(fn));
}
void Stage::offStageRelease(const Node& owner, const std::string& key) {
  stageRelease_.remove(owner.id(), key);
}
bool Stage::hasStageRelease(const Node& owner, const std::string& key) const {
  return owner.alive() && stageRelease_.has(owner.id(), key);
}
void Stage::onSwipe(const Node& owner, std::string key, std::function<void(int)> fn) {
  if (owner.alive()) swipe_.add(owner.id(), std::move(key), std::move(fn));
}
void Stage::offSwipe(const Node& owner, const std::string& key) { swipe_.remove(owner.id(), key); }
void Stage::onActivate(const Node& owner, std::string key, std::function<void()> fn) {
  if (owner.alive()) activate_.add(owner.id(), std::move(key), std::move(fn));
}
void Stage::offActivate(const Node& owner, const std::string& key) {
  activate_.remove(owner.id(), key);
}
void Stage::onDeactivate(const Node& owner, std::string key, std::function<void()> fn) {
  if (owner.alive()) deactivate_.add(owner.id(), std::move(key), std::move(fn));
}
void Stage::offDeactivate(const Node& owner, const std::string& key) {
  deactivate_.remove(owner.id(), key);
}

namespace {
// Searches children from last to first, so the topmost one wins. A hidden or input-disabled node
// shuts out its whole subtree, and a clip is not hit itself, just through what it contains.
Node* hitNode(Node* n, const Transform& parent, Point p) {
  if (!n->visible || !n->mouseEnabled) return nullptr;
  Transform t = Transform{n->scaleX, n->scaleY, n->x, n->y}.then(parent);
  const auto& kids = n->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (Node* hit = hitNode(it->get(), t, p)) return hit;
  }
  if (n->kind() != NodeKind::Clip && t.apply(n->ownBounds()).contains(p)) return n;
  return nullptr;
}
}  // namespace

Node* Stage::hitTest(Point p) const {
  if (!root_) return nullptr;
  return hitNode(root_.get(), Transform{}, p);
}

std::vector<NodeId> Stage::pathTo(Node* leaf) const {
  std::vector<NodeId> path;
  for (Node* n = leaf; n; n = n->parent()) path.push_back(n->id());
  return path;  // leaf first
}

void Stage::emitPath(const std::vector<NodeId>& path, PointerEvent type) {
  for (NodeId id : path) {
    if (Node* n = resolve(id)) n->emitPointer(type);
  }
}

// The new path is complete before any handler runs. Ancestors shared by both paths get no RollOut:
// moving from one button to another in the same panel rolls out the first button but not the
// panel.
void Stage::updateHover(Point p) {
  std::vector<NodeId> now = pathTo(hitTest(p));
  for (NodeId id : hoverPath_) {
    if (std::find(now.begin(), now.end(), id) == now.end()) {
      if (Node* n = resolve(id)) n->emitPointer(PointerEvent::RollOut);
    }
  }
  hoverPath_ = std::move(now);
}

void Stage::pointerDown(double x, double y) {
  Scope scope(*this);
  Point p{x, y};
  updateHover(p);
  down_ = true;
  downAt_ = p;
  // Hit-tested again, since RollOut handlers may have changed the tree. The path is kept for
  // pointerUp(), which derives the click from it.
  pressPath_ = pathTo(hitTest(p));
  emitPath(pressPath_, PointerEvent::Press);
}

void Stage::pointerMove(double x, double y) {
  Scope scope(*this);
  Point p{x, y};
  updateHover(p);
  if (down_ && inputMode_ == InputMode::TouchPoint)
    emitPath(pathTo(hitTest(p)), PointerEvent::TouchMove);
}

void Stage::pointerUp(double x, double y) {
  Scope scope(*this);
  Point p{x, y};
  updateHover(p);
  // Remembered because down_ is cleared before the handlers run. A release without a press still
  // sends Release and the stage-wide release, but no click or swipe.
  const bool wasDown = down_;
  down_ = false;
  std::vector<NodeId> path = pathTo(hitTest(p));
  emitPath(path, PointerEvent::Release);
  stageRelease_.emit(*this);
  if (wasDown) {
    // Click: the deepest node under both the press and the release, and its ancestors.
    std::vector<NodeId> common;
    // Pressing one button and releasing on its neighbour leaves just their shared ancestors, which
    // get the click.
    for (NodeId id : path) {
      if (std::find(pressPath_.begin(), pressPath_.end(), id) != pressPath_.end())
        common.push_back(id);
    }
    emitPath(common, PointerEvent::Click);
    // A horizontal drag in gesture mode is a swipe, as a phone reports it.
    const double dx = x - downAt_.x, dy = y - downAt_.y;
    // With dx = 90, a dy of 50 is a swipe (90 > 75), but a dy of 60 is not (90 is not above 90).
    // The click above has been sent by then, so one drag can cause both.
    if (inputMode_ == InputMode::Gesture && std::abs(dx) >= 60 &&
        std::abs(dx) > 1.5 * std::abs(dy)) {
      swipe_.emit(*this, dx > 0 ? 1 : -1);
    }
  }
  pressPath_.clear();
}

void Stage::swipe(int offsetX) {
  Scope scope(*this);
  if (inputMode_ != InputMode::Gesture) return;
  swipe_.emit(*this, offsetX > 0 ? 1 : (offsetX < 0 ? -1 : 0));
}

void Stage::activate() {
  Scope scope(*this);
  activate_.emit(*this);
}

void Stage::deactivate() {
  Scope scope(*this);
  deactivate_.emit(*this);
}

// [SECTION] Timer handle

Timer::Timer(const Node& owner, double periodMs, int repeatCount)
    : stage_(&owner.stage()), owner_(&owner) {
  id_ = stage_->timerCreate(owner, periodMs, repeatCount);
}

Timer::~Timer() {
  if (id_) stage_->timerDestroy(id_);
}

// Id 0 means no timer. Clearing it in the source keeps that object's destructor from destroying
// the record that moved here.
Timer::Timer(Timer&& o) noexcept : stage_(o.stage_), id_(o.id_), owner_(o.owner_) { o.id_ = 0; }

Timer& Timer::operator=(Timer&& o) noexcept {
  if (this != &o) {
    // The record held so far is destroyed first, as no other handle would be left to do it.
    if (id_) stage_->timerDestroy(id_);
    stage_ = o.stage_;
    id_ = o.id_;
    owner_ = o.owner_;
    o.id_ = 0;
  }
  return *this;
}

// Does nothing on a running timer, so its due time is not pushed back. After stop() the count goes
// on, but the wait is a full period again; a timer that has used up its repeats begins from 0.
void Timer::start() {
  if (auto* t = id_ ? stage_->timer(id_) : nullptr; t && !t->running) {
    if (t->repeat > 0 && t->count >= t->repeat) t->count = 0;
    t->running = true;
    t->due = stage_->gameTimeMs() + t->period;
  }
}

void Timer::stop() {
  if (auto* t = id_ ? stage_->timer(id_) : nullptr) t->running = false;
}

void Timer::reset() {
  if (auto* t = id_ ? stage_->timer(id_) : nullptr) {
    t->running = false;
    t->count = 0;
  }
}

bool Timer::running() const {
  auto* t = id_ ? stage_->timer(id_) : nullptr;
  return t && t->running;
}

int Timer::currentCount() const {
  auto* t = id_ ? stage_->timer(id_) : nullptr;
  return t ? t->count : 0;
}

void Timer::on(std::string key, std::function<void()> fn) {
  if (auto* t = id_ ? stage_->timer(id_) : nullptr)
    t->listeners.add(t->owner, std::move(key), std::move(fn));
}

void Timer::off(const std::string& key) {
  if (auto* t = id_ ? stage_->timer(id_) : nullptr) t->listeners.remove(t->owner, key);
}

}  // namespace pomrin
