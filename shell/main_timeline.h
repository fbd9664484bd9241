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

  // Moves the root clip to a screen's label and stops there.
  void gotoScreen(const std::string& label) { gotoAndStop(label); }

  // The cross-promotion window may still open in this app run.
  bool opf = false;
  // The cross-promotion window or an interstitial attempt may be open.
  bool cmw = false;
  // The network answered the reachability probe.
  bool adCheck = false;
};

// The root clip of a node's stage.
MainTimeline& rootOf(const Node& node);

}  // namespace pomrin
