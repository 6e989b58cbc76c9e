/*
 * Calls timeBeginPeriod when an object is built and timeEndPeriod when it is destroyed. Both
 * functions are looked up once, and the result, found or not, is kept for the process.
 */
#include "sys/timer_period.h"

#include <windows.h>

#include <optional>

#include "sys/library_exports.h"

namespace vq::sys {
namespace {

using PeriodFn = UINT(WINAPI*)(UINT);
constexpr UINT kPeriodMs = 1;

struct WinmmApi {
  PeriodFn begin_period;
  PeriodFn end_period;
};

std::optional<WinmmApi> load_winmm() {
  void* module = load_library("winmm.dll");
  WinmmApi api{reinterpret_cast<PeriodFn>(library_export(module, "timeBeginPeriod")),
               reinterpret_cast<PeriodFn>(library_export(module, "timeEndPeriod"))};
  // Half a pair is refused, since a period begun could then not be ended.
  if (api.begin_period == nullptr || api.end_period == nullptr) return std::nullopt;
  return api;
}

const std::optional<WinmmApi>& winmm() {
  static const std::optional<WinmmApi> api = load_winmm();
  return api;
}

}  // namespace

FineTimerPeriod::FineTimerPeriod() {
  if (!winmm()) return;
  winmm()->begin_period(kPeriodMs);
  set_ = true;
}

FineTimerPeriod::~FineTimerPeriod() {
  // Windows wants every begin matched by an end with the same value, so set_ remembers whether one
  // was made.
  if (set_) winmm()->end_period(kPeriodMs);
}

}  // namespace vq::sys
