#pragma once
// [SECTION] Timeline clips.
//
// Frames count from 1. Going to a frame or label takes effect at once, inside the call.
// Going to the frame already shown runs no script and creates nothing (a go-to-and-play
// still sets the clip playing).
//
// Entering a frame, in this order (Clip::enterFrame, the one place this is done):
//  1. children the layout places only on frames that are left are discarded;
//  2. children new on this frame are created, each on its own frame 1 with its own
//     frame-1 children created the same way (no scripts yet); children placed across
//     both frames go on unchanged (tween keys are applied to them);
//  3. this clip's script for the frame runs;
//  4. then the frame-1 scripts of the children created in step 2 run, in child order,
//     each by the same rule. A child that step 3 already moved to another frame skips
//     it: entering that frame ran that frame's script.
// A clip created by code runs its frame-1 script when it is added to the tree.
//
// Playing clips advance one frame per tick (stage.h gives the order of a tick) and
// loop from their last frame to frame 1. A clip created during a tick shows frame 1
// and advances from the next tick; one created between two ticks advances at the next.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/node.h"
#include "engine/symbol.h"

namespace pomrin {

class Clip : public Node {
 public:
  explicit Clip(const ClipInit& init);
  ~Clip() override;

  const SymbolDef& def() const { return *def_; }
  const std::string& symbolName() const { return def_->name; }
  int currentFrame() const { return current_; }
  int totalFrames() const { return def_->frames; }
  // The label on the current frame, or "".
  std::string currentLabel() const { return def_->labelAt(current_); }
  bool playing() const { return playing_; }

  void play();
  void stop();
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);
  // Goes one frame forward and stops (stays on the last frame).
  void nextFrame();
  // Frame of a label of this clip; asserts that it exists.
  int frameOf(const std::string& label) const;
  bool hasLabel(const std::string& label) const { return def_->frameOf(label) != 0; }

  // Builds the initial state of a new clip: frame 1 and its children (no scripts).
  void buildFirstFrame();
  // Runs the frame-1 scripts of a clip created but not yet started, and of its
  // children created with it.
  void runPendingScripts();
  bool pendingScripts() const { return pending_; }
  // Tick number before which this clip does not advance.
  int64_t bornTick() const { return bornTick_; }
  // One timeline step of a playing clip (called by the stage).
  void advance();

 protected:
  // Registers the script of a frame (by number or label). Call in the constructor.
  void script(int frame, std::function<void()> fn);
  void script(const std::string& label, std::function<void()> fn);

 private:
  void enterFrame(int frame);
  // Runs the pending frame-1 scripts of new children, in child order (step 4).
  void runNewChildrenScripts();
  void applyTweens(int frame);
  void runScript(int frame);
  void createPlaced(const Placement& p);

  const SymbolDef* def_;
  int current_ = 0;
  bool playing_ = true;
  bool pending_ = false;
  int64_t bornTick_ = 0;
  std::map<int, std::function<void()>, std::less<int>,
           PoolAllocator<std::pair<const int, std::function<void()>>>>
      scripts_;
};

}  // namespace pomrin
