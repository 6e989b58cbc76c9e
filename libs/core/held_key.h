// Telling a new press of a hotkey from the repeats of a held one. Windows keeps a held combination to
// one press (MOD_NOREPEAT); Wine ignores that and repeats the hotkey with the keyboard's auto-repeat,
// so after a press the key is watched, on one timer, until it is released.
#pragma once

#include <cstdint>
#include <functional>

namespace vq::core {

using TimerId = std::uintptr_t;

struct HeldKeyTimers {
  std::function<TimerId()> start;  // a new release timer; 0 when none could be made
  std::function<void(TimerId)> stop;
};

class HeldKey {
 public:
  explicit HeldKey(HeldKeyTimers timers) : timers_(std::move(timers)) {}
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;
  ~HeldKey() { stop_timer(); }

  // A hotkey message, with the key down or not now: true when it is a press to act on. A press that
  // comes while the key reads released was let go and pressed again between two looks.
  bool pressed(bool key_down) {
    if (held_ && key_down) return false;
    held_ = true;
    stop_timer();
    timer_ = timers_.start();
    return true;
  }

  // A timer message: the watch ends once the key is up.
  void timer_fired(TimerId timer, bool key_down) {
    if (!held_ || timer != timer_ || key_down) return;
    held_ = false;
    stop_timer();
  }

  TimerId timer() const { return timer_; }

 private:
  void stop_timer() {
    if (timer_ != 0) timers_.stop(timer_);
    timer_ = 0;
  }

  HeldKeyTimers timers_;
  bool held_ = false;
  TimerId timer_ = 0;
};

}  // namespace vq::core
