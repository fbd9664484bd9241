#pragma once
// The start-up clip `シンボル768_1`: plays its 15 frames on the root clip's frame 1,
// then sets the audio mode, sets up the ad SDK, gives `ct` its default and opens the
// opening (first run) or the growth screen.

#include "engine/clip.h"

namespace pomrin {

class StartupClip : public Clip {
 public:
  explicit StartupClip(const ClipInit& init);

 private:
  void finish();
};

}  // namespace pomrin
