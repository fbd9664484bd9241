#pragma once
// The root clip (symbol "MainTimeline"): its labelled frames are the screens. Every
// scripted frame stops it, so it only moves when a clip asks it to; frame 1 also sets
// `opf`, once per app start.

#include <string>

#include "engine/clip.h"

namespace pomrin {

class MainTimeline : public Clip {
 public:
  explicit MainTimeline(const ClipInit& init);
  // The clips that sit on the root across the screens, which others reach by name.
  // Its screens that others reach by name (the growth screen `game`, the album `alb`).
  static constexpr ChildNeed kChildren[] = {
      {"bgmc", ChildNeed::Clip},   {"bgmc3", ChildNeed::Clip}, {"adMc", ChildNeed::Clip},
      {"instMc", ChildNeed::Clip}, {"cm", ChildNeed::Clip},    {"game", ChildNeed::Clip},
      {"alb", ChildNeed::Clip},
  };

  // Moves the root clip to a screen's label and stops there. When the screen's pictures
  // are not here yet (the browser streams them), the move waits: the screen that is left
  // stays as it is and the game does not tick until they are (see Game::step).
  void gotoScreen(const std::string& label);
  // The screen the root clip waits to move to, or "".
  const std::string& waitingFor() const { return waiting_; }
  // Makes the waited-for move once its screen is here; true when the root clip still waits.
  bool stillWaiting();

  // The cross-promotion window may still open in this app run.
  bool opf = false;
  // The cross-promotion window or an interstitial attempt may be open.
  bool cmw = false;
  // The network answered the reachability probe.
  bool adCheck = false;

 private:
  std::string waiting_;
};

// The root clip of a node's stage.
MainTimeline& rootOf(const Node& node);

}  // namespace pomrin
