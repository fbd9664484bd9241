/*
 * Moves a timeline from frame to frame: children are discarded and created as the layout's spans
 * say, tween keys set their properties, and scripts run last. The go-to methods and advance end in
 * enterFrame, while buildFirstFrame sets up frame 1 without scripts and leaves pending_ set for
 * runPendingScripts. A script may discard this clip or its children, so alive() is tested after
 * scripts run and new children are held by id, not by pointer.
 */
#include "engine/clip.h"

#include <algorithm>
#include <cstdio>

#include "engine/check.h"
#include "engine/stage.h"

namespace pomrin {

// Only a pointer to the symbol is kept, so the definition must outlive the clip.
Clip::Clip(const ClipInit& init) : Node(init.stage, NodeKind::Clip), def_(&init.def) {
  bornTick_ = init.stage.ticks();
}

Clip::~Clip() = default;

void Clip::script(int frame, std::function<void()> fn) {
  POMRIN_ASSERT(frame >= 1 && frame <= def_->frames, "frame within 1..frames");
  scripts_[frame] = std::move(fn);
}

void Clip::script(const std::string& label, std::function<void()> fn) {
  script(frameOf(label), std::move(fn));
}

int Clip::frameOf(const std::string& label) const {
  int f = def_->frameOf(label);
  if (f == 0)
    std::fprintf(stderr, "clip %s has no label '%s'\n", def_->name.c_str(), label.c_str());
  POMRIN_ASSERT(f != 0, "unknown frame label");
  return f;
}

void Clip::play() {
  if (alive()) playing_ = true;
}
void Clip::stop() { playing_ = false; }

void Clip::gotoAndStop(int frame) {
  // Cleared before the frame is entered, so that a play() in that frame's script still holds
  // afterwards.
  playing_ = false;
  if (!alive() || frame == current_) return;
  enterFrame(frame);
}

void Clip::gotoAndPlay(int frame) {
  if (!alive()) return;
  playing_ = true;
  if (frame == current_) return;
  enterFrame(frame);
}

void Clip::gotoAndStop(const std::string& label) { gotoAndStop(frameOf(label)); }
void Clip::gotoAndPlay(const std::string& label) { gotoAndPlay(frameOf(label)); }

// On the last frame the minimum is the current frame, so this only stops the clip.
void Clip::nextFrame() { gotoAndStop(std::min(current_ + 1, def_->frames)); }

void Clip::advance() {
  // Without the frame count test, a playing one-frame clip would enter frame 1 again on each step
  // and rerun its script.
  if (!playing_ || def_->frames <= 1) return;
  enterFrame(current_ >= def_->frames ? 1 : current_ + 1);
}

void Clip::buildFirstFrame() {
  POMRIN_ASSERT(current_ == 0, "a clip builds its first frame once");
  current_ = 1;
  pending_ = true;
  for (const Placement& p : def_->children) {
    if (p.spans(1)) createPlaced(p);
  }
  applyTweens(1);
}

void Clip::createPlaced(const Placement& p) {
  std::unique_ptr<Node> node = stage_->instantiate(p);
  // Insert after the last child the layout placed deeper than this one.
  size_t index = 0;
  // Children made by code have no placement and are passed over. With depth 1, a code-made node
  // and depth 5 in the list, a new depth 3 gets index 1, just behind the code-made node.
  for (size_t i = 0; i < children_.size(); ++i) {
    const Placement* q = children_[i]->placement();
    if (q && q->depth < p.depth) index = i + 1;
  }
  node->parent_ = this;
  children_.insert(children_.begin() + static_cast<long>(index), std::move(node));
}

void Clip::enterFrame(int frame) {
  POMRIN_ASSERT(frame >= 1 && frame <= def_->frames, "frame within 1..frames");
  const int prev = current_;
  current_ = frame;
  // 1. Discard what the layout places only on frames being left.
  // (No script runs while they are removed, so the stage's kept list can hold them.)
  std::vector<Node*>& leaving = stage_->scratchNodes();
  leaving.clear();
  for (const auto& c : children_) {
    const Placement* p = c->placement();
    if (p && !p->spans(frame)) leaving.push_back(c.get());
  }
  // Removed in a second pass because removeChild erases from children_, which the loop above is
  // walking.
  for (Node* n : leaving) removeChild(n);
  leaving.clear();
  // 2. Create what is new on this frame, without scripts.
  for (const Placement& p : def_->children) {
    // A child spanning both frames is not made again, even if a script has removed it in the
    // meantime.
    if (p.spans(frame) && !p.spans(prev)) createPlaced(p);
  }
  applyTweens(frame);
  // 3. This clip's own script.
  pending_ = false;
  // The script may go to another frame, which nests a whole enterFrame. That inner call starts the
  // new children, so step 4 here then finds none pending.
  runScript(frame);
  if (!alive()) return;
  // 4. The frame-1 scripts of the new children, in child order.
  runNewChildrenScripts();
}

void Clip::runNewChildrenScripts() {
  // Scripts can change children_ and nest further calls, so the ids are gathered first in a list
  // of this call's own. It must be given back, hence the break below rather than a return.
  std::vector<NodeId>* ids = stage_->takeIdList();
  for (const auto& c : children_) {
    if (c->kind() == NodeKind::Clip && static_cast<Clip*>(c.get())->pending_)
      ids->push_back(c->id());
  }
  for (NodeId id : *ids) {
    Node* n = stage_->resolve(id);
    Clip* clip = n ? static_cast<Clip*>(n) : nullptr;
    // An earlier sibling's script may have discarded this child, started it or moved it elsewhere.
    if (clip && clip->pending_ && clip->parent_ == this) clip->runPendingScripts();
    if (!alive()) break;
  }
  stage_->giveIdList(ids);
}

void Clip::runPendingScripts() {
  if (!pending_ || !alive()) return;
  pending_ = false;
  runScript(current_);
  if (alive()) runNewChildrenScripts();
}

void Clip::runScript(int frame) {
  // Stop frames are applied before the script, so a script calling play() on one keeps the clip
  // running.
  if (std::find(def_->stops.begin(), def_->stops.end(), frame) != def_->stops.end())
    playing_ = false;
  auto it = scripts_.find(frame);
  if (it == scripts_.end()) return;
  auto fn = it->second;  // the script may replace scripts or discard this clip
  fn();
}

namespace {
double lerp(double a, double b, double t) { return a + (b - a) * t; }
}  // namespace

void Clip::applyTweens(int frame) {
  for (const auto& c : children_) {
    const Placement* p = c->placement();
    if (!p || p->keys.empty() || !p->spans(frame)) continue;
    // Resolve every property at the keys around the frame.
    struct Props {
      double x, y, sx, sy, a;
    };
    Props cur{p->x, p->y, p->scaleX, p->scaleY, p->alpha};
    auto step = [](Props v, const TweenKey& k) {
      if (k.x) v.x = *k.x;
      if (k.y) v.y = *k.y;
      if (k.scaleX) v.sx = *k.scaleX;
      if (k.scaleY) v.sy = *k.scaleY;
      if (k.alpha) v.a = *k.alpha;
      return v;
    };
    Props before = cur;
    int beforeFrame = p->first;
    // Keys must be in ascending frame order, as the loop ends at the first one past the frame.
    // With first 1, x 0 and a key at frame 5 with x 100, frame 3 gives t = 2/4 and x = 50. A
    // property that a key leaves out keeps its earlier value, and after the last key the values
    // hold.
    for (const TweenKey& k : p->keys) {
      Props at = step(before, k);
      if (k.frame <= frame) {
        before = at;
        beforeFrame = k.frame;
        cur = at;
        continue;
      }
      double t = static_cast<double>(frame - beforeFrame) / (k.frame - beforeFrame);
      cur = Props{lerp(before.x, at.x, t), lerp(before.y, at.y, t), lerp(before.sx, at.sx, t),
                  lerp(before.sy, at.sy, t), lerp(before.a, at.a, t)};
      break;
    }
    // All five properties are overwritten on each frame entered, so values a script sets on a
    // tweened child do not last.
    c->x = cur.x;
    c->y = cur.y;
    c->scaleX = cur.sx;
    c->scaleY = cur.sy;
    c->alpha = cur.a;
  }
}

}  // namespace pomrin
