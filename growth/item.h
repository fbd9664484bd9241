#pragma once
// An item of the growth screen (`cosu1Mc`, `cosu2Mc`, `cosu3Mc`: one behaviour, three
// looks). It wanders; a touch moving over it sends it gliding to the girl, and on
// touching her hit area it plays its absorb animation, whose end adds its experience.

#include "engine/child_ref.h"
#include "engine/clip.h"

namespace pomrin {

class GrowthScreen;

class Item : public Clip {
 public:
  explicit Item(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"app", ChildNeed::Clip}, {"hitMc"}};

  // A swiped item glides toward the point this far above the box's origin.
  static constexpr double kGlideRise = 270;

  int eee = 2;               // experience the item gives: 4 once `endf` is set
  int moveX = 2, moveY = 2;  // units per tick, each -2 or 2
  int count = 0;             // ticks left before the next change of direction

  // Ends touch listening, the wander and the steering (the overlap test stays on).
  void Pause();
  // Restarts the wander and touch listening (not the steering).
  void unPause();
  // Called by the absorb clip on its frame 28.
  void Endm2();

  bool gliding() const;
  bool overlapTestOn() const;
  // Its absorb animation is under way (`app` on "la").
  bool absorbing() const;

 private:
  void create();
  void wander();
  void swiped();
  void steer();
  void overlapTest();
  Clip* app() const;
  GrowthScreen* parentObject() const;

  ChildRef<Clip> app_{"app"};
  ChildRef<Node> hitMc_{"hitMc"};
};

}  // namespace pomrin
