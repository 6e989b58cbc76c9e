// A polling test over controllers made by the test: an XInput pad whose packet advances at 250 Hz, an
// HID pad that reports every 2 ms, and one that another program holds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "base/clock.h"
#include "controller/pad_poll_test.h"

namespace vq::controller {
namespace {

using base::Json;
using Clock = std::chrono::steady_clock;

// One report every 2 ms is 500 Hz, half of the 1000 Hz that fake_scan declares for this pad.
constexpr auto kReportPeriod = std::chrono::microseconds(2000);

// Reports on a fixed schedule; a late report is delivered at once, so the average rate is exact.
class ScheduledReports final : public ReportStream {
 public:
  explicit ScheduledReports(std::atomic<int>& cancels) : cancels_(cancels) {}
  bool read(std::span<std::uint8_t> buffer) override {
    EXPECT_EQ(buffer.size(), 64u);
    // The next time is counted from the previous one, not from now, so oversleeping does not add
    // up. After a 10 ms stall about five reports are already due and are returned without waiting.
    next_ += kReportPeriod;
    while (Clock::now() < next_) {
      // Waiting in steps of 0.5 ms lets a cancel from another thread end the read soon, instead of
      // after a whole period.
      if (cancelled_) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return !cancelled_;
  }
  void cancel() override {
    cancelled_ = true;
    ++cancels_;
  }

 private:
  Clock::time_point next_ = Clock::now();
  std::atomic<bool> cancelled_{false};
  // Refers to the counter of the fixture, which must outlive the stream, so cancels can still be
  // counted once the stream is gone.
  std::atomic<int>& cancels_;
};

// The slot is 0 here but becomes 1 in the key. Only the pad with ids 054c:0ce6 has a USB rate, so
// the other two have no declared one.
PadScan fake_scan() {
  const XInputSlot slot{0, true, 0x045E, 0x0B12, false};
  const HidPad sony{"fake://sony", "Wireless Controller", "usb", 0x054C, 0x0CE6, 64, false};
  const HidPad held{"fake://held", "", "usb", 0x0E6F, 0x0001, 8, false};
  PadScan scan;
  scan.usb_rates = {{{0x054C, 0x0CE6}, 1000}};
  scan.xinput = true;
  scan.devices = build_pad_list({slot}, {sony, held});
  return scan;
}

class PadPollRun : public ::testing::Test {
 protected:
  PollSources sources() {
    PollSources made;
    made.enumerate = fake_scan;
    made.open_reports = [this](const std::string& path) -> std::unique_ptr<ReportStream> {
      // A null stream stands for a pad that cannot be opened, which is how the held one gets its
      // error.
      if (path != "fake://sony") return nullptr;
      return std::make_unique<ScheduledReports>(cancels_);
    };
    made.xinput_packet = [](std::uint32_t slot) -> std::optional<std::uint32_t> {
      if (slot != 0) return std::nullopt;
      // The packet number rises by one every 4 ms. The remainder keeps the product below 250
      // million, while the full Unix time multiplied by 250 would not fit in 32 bits.
      return static_cast<std::uint32_t>(std::fmod(base::now_unix_secs(), 1e6) * 250);
    };
    return made;
  }
  std::atomic<int> cancels_{0};
};

TEST_F(PadPollRun, MeasuresEachControllerAndStopsTheReaders) {
  const auto begin = Clock::now();
  const Json result = pad_poll_test(std::nullopt, sources());
  const double secs = std::chrono::duration<double>(Clock::now() - begin).count();
  EXPECT_GE(secs, 5.6);
  // One run takes at least 5.6 s, so staying under 7 s means the controllers are measured at the
  // same time and not in turn.
  EXPECT_LT(secs, 7.0);
  // Only the one stream that could be opened has to be cancelled, and exactly once.
  EXPECT_EQ(cancels_, 1);

  const Json& devices = result["devices"];
  ASSERT_EQ(devices.size(), 3u) << base::json_compact(result);
  EXPECT_EQ(devices[0]["method"], "XInput");
  EXPECT_EQ(devices[0]["measured_hz"], 250) << base::json_compact(devices[0]);
  EXPECT_TRUE(devices[0]["declared_hz"].is_null());

  const Json& sony = devices[1];
  EXPECT_EQ(sony["name"], "Wireless Controller");
  EXPECT_EQ(sony["declared_hz"], 1000);
  EXPECT_EQ(sony["measured_hz"], 500) << base::json_compact(sony);
  EXPECT_TRUE(sony["err"].is_null());
  // Only reports after the warm-up count: about five seconds of them.
  EXPECT_NEAR(sony["reports"].get<double>(), 2500, 100);
  EXPECT_EQ(
      sony["note"],
      "Muestreo muy bueno. El control pide 1000 Hz pero solo llegaron 500 Hz: mueve los sticks más rápido al "
      "medir o revisa el hub/cable.");

  const Json& held = devices[2];
  EXPECT_EQ(held["err"], "No se pudo abrir el control para leerlo (otra app lo tiene en exclusiva).");
  EXPECT_EQ(held["note"], held["err"]);
  EXPECT_EQ(held["reports"], 0);
  EXPECT_EQ(held["status"], "gray");
}

TEST_F(PadPollRun, OnlyTheChosenControllerIsMeasured) {
  const Json result = pad_poll_test("XInput:1:045e:0b12", sources());
  ASSERT_EQ(result["devices"].size(), 1u);
  EXPECT_EQ(result["devices"][0]["key"], "XInput:1:045e:0b12");
  // The HID pad was not chosen, so no stream was cancelled for it.
  EXPECT_EQ(cancels_, 0);
}

}  // namespace
}  // namespace vq::controller
