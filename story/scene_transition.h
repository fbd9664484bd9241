#pragma once
// The opening transition of an event scene, 30 ticks: on its 10th it plays its sound
// (assets/config/scenes.json gives it by symbol: `Aura`, or `henSE` for the transform
// before the last cool scene);
// on its 30th it stops, starts the main music player `bgmc` over (its frame 1) and
// moves the scene one frame forward. Class シンボル644_221 (and シンボル706_243).

#include <string>

#include "engine/clip.h"

namespace pomrin {

class SceneTransition : public Clip {
 public:
  explicit SceneTransition(const ClipInit& init);

  // The effect sound played on the 10th tick.
  std::string sound;
};

}  // namespace pomrin
