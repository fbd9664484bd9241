#pragma once
// Clips on the root clip that other screens close or stop by calling their `Reset`
// (the fever music player `bgmc3`, the cross-promotion window `cm`) implement this.

namespace pomrin {

class Resettable {
 public:
  virtual ~Resettable() = default;
  virtual void Reset() = 0;
};

}  // namespace pomrin
