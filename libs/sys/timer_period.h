// The system timer period at 1 ms for as long as the object lives, through winmm.dll when the PC has
// it (loaded on first use); without it the period stays as it is.
#pragma once

namespace vq::sys {

class FineTimerPeriod {
 public:
  FineTimerPeriod();
  ~FineTimerPeriod();
  FineTimerPeriod(const FineTimerPeriod&) = delete;
  FineTimerPeriod& operator=(const FineTimerPeriod&) = delete;

 private:
  bool set_ = false;
};

}  // namespace vq::sys
