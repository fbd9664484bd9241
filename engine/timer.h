#pragma once
// A repeating timer driven by the stage's game time: period in ms, repeat count
// (0 = unlimited). Owned by the clip that uses it; destroying it (or discarding its
// owner) removes it from the stage, so it never fires into freed memory.

#include <cstdint>
#include <functional>
#include <string>

namespace pomrin {

class Node;
class Stage;

class Timer {
 public:
  Timer() = default;
  Timer(const Node& owner, double periodMs, int repeatCount = 0);
  ~Timer();
  Timer(Timer&& o) noexcept;
  Timer& operator=(Timer&& o) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  bool exists() const { return id_ != 0; }
  // Starts counting from now: the first event falls due one period later.
  void start();
  void stop();
  // Stops and sets the count back to 0.
  void reset();
  bool running() const;
  int currentCount() const;
  // Listener for each timer event, keyed like every other listener.
  void on(std::string key, std::function<void()> fn);
  void off(const std::string& key);

 private:
  Stage* stage_ = nullptr;
  uint32_t id_ = 0;
  const Node* owner_ = nullptr;
};

}  // namespace pomrin
