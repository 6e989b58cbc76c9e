/*
 * Measures how often controllers deliver new input over a timed run, and stores the outcome.
 * pad_poll_test starts a detached reader thread for each HID controller and polls the XInput slots
 * on its own thread; the readers leave their arrival times in a shared PadReadState. Once measure
 * returns, stop_readers ends the reading and entries_of turns the times into result entries.
 * run_pad_test admits one test at a time, runs the one its state supplies and saves what it found.
 */
#include "controller/pad_poll_test.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "controller/pad_choice.h"
#include "controller/pad_enumeration.h"
#include "controller/pad_identity.h"
#include "controller/pad_results.h"
#include "controller/poll_judging.h"
#include "core/local_time.h"
#include "core/thread.h"
#include "sys/hid_devices.h"
#include "sys/hid_reader.h"
#include "sys/timer_period.h"
#include "sys/xinput.h"

namespace vq::controller {
namespace {

// The first 0.6 s are discarded as warm-up, which leaves 5.0 s of samples.
constexpr double kRunSecs = 5.6;
constexpr double kWarmUpSecs = 0.6;
constexpr double kReaderWaitSecs = 1.0;
constexpr auto kIdleSleep = std::chrono::milliseconds(50);
constexpr auto kReaderPoll = std::chrono::milliseconds(5);
constexpr std::uint32_t kHidInputBuffers = 512;
constexpr std::size_t kMinReadBuffer = 64;
constexpr std::size_t kLargeReport = 65;

constexpr std::string_view kNotConnected =
    "El control elegido no está conectado. Conéctalo o elige otro de la lista.";
constexpr std::string_view kCannotOpen =
    "No se pudo abrir el control para leerlo (otra app lo tiene en exclusiva).";
constexpr std::string_view kBusy = "Ya hay una prueba en curso.";
constexpr std::string_view kNothingTested = "No se detectó ningún control conectado.";
constexpr std::string_view kDatePattern = "%Y-%m-%d %H:%M";

// What one HID controller's reader thread shares with the test.
struct PadReadState {
  // Both guarded members may be read while the thread is still running, since the test does not
  // wait for it without limit.
  base::Guarded<std::optional<std::string>> error;
  base::Guarded<std::vector<double>> arrivals;
  // The open device while the reader reads. The reader clears it before closing the device, and the
  // test cancels under the same lock, so a cancel never reaches a closed device.
  std::mutex device_lock;
  ReportStream* device = nullptr;
  // Set when the reader has finished, or at once when its thread could not start, so that
  // stop_readers does not wait in vain.
  std::atomic<bool> done{false};
};

// Fits the system's HID reader to ReportStream, so that the test can equally run on streams from
// other sources. read is called on the reader thread and cancel on the thread of the test.
class HidReports final : public ReportStream {
 public:
  // Asks for room for more queued reports, so that fewer are lost while the reader is busy; a
  // refusal is ignored. The call must use reader_, as the parameter has been moved from.
  explicit HidReports(sys::HidReportReader reader) : reader_(std::move(reader)) {
    (void)sys::set_hid_input_buffers(reader_.device(), kHidInputBuffers);
  }
  bool read(std::span<std::uint8_t> buffer) override { return reader_.read(buffer); }
  void cancel() override { sys::cancel_hid_reads(reader_.device()); }

 private:
  sys::HidReportReader reader_;
};

std::unique_ptr<ReportStream> open_hid_reports(const std::string& path) {
  std::optional<sys::HidReportReader> reader = sys::HidReportReader::open(path);
  if (!reader) return nullptr;
  return std::make_unique<HidReports>(std::move(*reader));
}

// Body of a reader thread: it publishes the open stream for stop_readers, notes a time for each
// completed read, and withdraws the stream before leaving.
void hid_report_reader(const PollSources& sources, const std::string& path, std::uint16_t report_length,
                       const std::atomic<bool>& stop, PadReadState& state) {
  std::unique_ptr<ReportStream> reports = sources.open_reports ? sources.open_reports(path) : nullptr;
  if (!reports) {
    *state.error.lock() = std::string(kCannotOpen);
    return;
  }
  {
    std::lock_guard guard(state.device_lock);
    state.device = reports.get();
  }
  // In effect the larger of the report length and 64: a length of 10 gives 64 bytes, 78 gives 78.
  std::vector<std::uint8_t> buffer(report_length >= kLargeReport ? report_length : kMinReadBuffer);
  while (!stop.load()) {
    // A read can block until a report arrives, so an idle controller's reader would not see the
    // stop flag; the cancelled read is what ends its loop.
    if (!reports->read(buffer)) break;
    // Taken before the lock, so that waiting for it does not delay the recorded time.
    const double now = base::now_unix_secs();
    state.arrivals.lock()->push_back(now);
  }
  // Declared after reports, so the lock is released first and the stream destroyed afterwards,
  // when no one can reach it through the state any more.
  std::lock_guard guard(state.device_lock);
  state.device = nullptr;
}

struct HidUnderTest {
  // Points into the device list of pad_poll_test, which must neither change nor go before the
  // entries are made.
  const PadDevice* device;
  std::shared_ptr<PadReadState> state;
};

struct XInputUnderTest {
  const PadDevice* device;
  // Until this is true, last holds no packet number to compare with.
  bool seen = false;
  std::uint32_t last = 0;
  std::vector<double> arrivals;
};

std::vector<PadDevice> chosen_devices(std::vector<PadDevice> devices, const std::optional<std::string>& key) {
  // Without a key every controller found is tested.
  if (!key) return devices;
  std::vector<PadDevice> kept;
  for (PadDevice& device : devices) {
    const std::optional<std::string_view> text = base::json_text(base::json_member(device.object, "key"));
    if (text && *text == *key) kept.push_back(std::move(device));
  }
  return kept;
}

using StopFlag = std::shared_ptr<std::atomic<bool>>;

std::vector<HidUnderTest> start_readers(const std::vector<PadDevice>& devices, const StopFlag& stop,
                                        const PollSources& sources) {
  std::vector<HidUnderTest> readers;
  for (const PadDevice& device : devices) {
    if (base::json_get_text(device.object, "method") != "HID" || !device.hid) continue;
    auto state = std::make_shared<PadReadState>();
    // A copy for the thread, because the device list is gone once pad_poll_test returns.
    const HidPad hid = *device.hid;
    // The thread holds its own references: it may outlive the run when its last read never completes.
    const bool started = core::start_detached_thread("control", [hid, state, stop, sources] {
      hid_report_reader(sources, hid.path, hid.input_report_length, *stop, *state);
      state->done = true;
    });
    if (!started) state->done = true;
    readers.push_back({&device, std::move(state)});
  }
  return readers;
}

void poll_xinput_once(std::vector<XInputUnderTest>& pads, double elapsed, const PollSources& sources) {
  for (XInputUnderTest& pad : pads) {
    const std::optional<std::uint32_t> packet = sources.xinput_packet(pad.device->slot.value_or(0));
    if (!packet) continue;
    // Only a changed packet number counts as new input. After the warm-up, with last at 7, the
    // packets 7, 8, 8, 9 add two arrivals.
    if (elapsed > kWarmUpSecs && (!pad.seen || *packet != pad.last))
      pad.arrivals.push_back(base::now_unix_secs());
    // Kept up to date during the warm-up as well, so that an old packet is not taken for a change
    // when counting begins.
    pad.seen = true;
    pad.last = *packet;
  }
}

void measure(std::vector<XInputUnderTest>& xinput, double start, bool xinput_loaded,
             const PollSources& sources) {
  const bool can_poll = !xinput.empty() && xinput_loaded && sources.xinput_packet;
  for (;;) {
    const double elapsed = base::now_unix_secs() - start;
    if (elapsed > kRunSecs) return;
    // With nothing to poll, the loop only lets the time pass that the HID readers need.
    if (!can_poll) {
      std::this_thread::sleep_for(kIdleSleep);
      continue;
    }
    // Runs again without a sleep, since the gap between two polls limits how short an interval can
    // be seen.
    poll_xinput_once(xinput, elapsed, sources);
  }
}

// The readers are told to stop, their waiting reads cancelled, and given a second to end.
void stop_readers(std::vector<HidUnderTest>& readers, std::atomic<bool>& stop) {
  // Set before the cancels, so that a reader busy between two reads leaves at its next check of
  // the flag.
  stop.exchange(true);
  for (HidUnderTest& reader : readers) {
    std::lock_guard guard(reader.state->device_lock);
    if (reader.state->device != nullptr) reader.state->device->cancel();
  }
  // One deadline for all readers together: three stuck ones cost about one second, not three.
  const double deadline = base::now_unix_secs() + kReaderWaitSecs;
  for (HidUnderTest& reader : readers) {
    while (!reader.state->done && base::now_unix_secs() < deadline) std::this_thread::sleep_for(kReaderPoll);
  }
}

std::vector<double> after_warm_up(const std::vector<double>& times, double start) {
  std::vector<double> kept;
  for (const double t : times) {
    // The readers start before start is taken, so an early arrival gives a negative difference and
    // is dropped here as well.
    if (t - start > kWarmUpSecs) kept.push_back(t);
  }
  return kept;
}

base::Json entries_of(const std::vector<XInputUnderTest>& xinput, const std::vector<HidUnderTest>& hid,
                      const UsbRates& rates, double start, const std::string& date) {
  base::Json entries = base::Json::array();
  for (const XInputUnderTest& pad : xinput) {
    MeasuredPad measured{pad.device->object, declared_xinput_rate(pad.device->object, rates),
                         pad_interval_stats(pad.arrivals, false), false, std::nullopt};
    entries.push_back(test_entry(measured, date));
  }
  for (const HidUnderTest& reader : hid) {
    // HID times are recorded from the first report on and trimmed only here, whereas
    // poll_xinput_once already leaves out the warm-up. The snapshot is needed because a reader
    // that missed the deadline may still add to the list.
    const std::vector<double> times = after_warm_up(reader.state->arrivals.snapshot(), start);
    MeasuredPad measured{reader.device->object, declared_hid_rate(reader.device->object, rates),
                         pad_interval_stats(times, true), true, reader.state->error.snapshot()};
    entries.push_back(test_entry(measured, date));
  }
  sort_test_entries(entries);
  return entries;
}

// The empty device list makes run_pad_test take its failure path and pass the error text on.
base::Json not_connected_result() {
  base::Json result = base::Json::object();
  result["devices"] = base::Json::array();
  result["error"] = std::string(kNotConnected);
  return result;
}

}  // namespace

PollSources machine_poll_sources() {
  PollSources sources;
  sources.enumerate = pad_enumerate;
  sources.open_reports = open_hid_reports;
  sources.xinput_packet = sys::xinput_packet;
  return sources;
}

base::Json pad_poll_test(const std::optional<std::string>& key) {
  return pad_poll_test(key, machine_poll_sources());
}

base::Json pad_poll_test(const std::optional<std::string>& key, const PollSources& sources) {
  PadScan scan = sources.enumerate ? sources.enumerate() : PadScan{};
  // Only the device list is moved out; the scan's rates and XInput flag are still read further
  // down.
  const std::vector<PadDevice> devices = chosen_devices(std::move(scan.devices), key);
  if (key && devices.empty()) return not_connected_result();

  std::vector<XInputUnderTest> xinput;
  for (const PadDevice& device : devices) {
    if (base::json_get_text(device.object, "method") == "XInput") xinput.push_back({&device});
  }
  const auto stop = std::make_shared<std::atomic<bool>>(false);
  std::vector<HidUnderTest> hid = start_readers(devices, stop, sources);
  double start = 0;
  {
    // Lives through the measurement and the wait for the readers, and ends with this block.
    const sys::FineTimerPeriod fine_timer;
    start = base::now_unix_secs();
    measure(xinput, start, scan.xinput, sources);
    stop_readers(hid, *stop);
  }

  double t = base::now_unix_secs();
  // Written as a negation so that NaN becomes 0 too.
  if (!(t > 0)) t = 0;
  const std::string date = core::format_local_time(t, kDatePattern);
  base::Json result = base::Json::object();
  result["devices"] = entries_of(xinput, hid, scan.usb_rates, start, date);
  result["date"] = date;
  result["t"] = base::json_number(t);
  return result;
}

base::Json run_pad_test(const base::Json& body, ControllerTestState& state) {
  bool idle = false;
  // Test and set are one atomic step, so of two simultaneous calls just one goes on. The refused
  // call returns before idle_again exists and so cannot clear the other's flag.
  if (!state.busy.compare_exchange_strong(idle, true)) return base::Json{{"ok", false}, {"msg", kBusy}};
  const base::Json* key_value = base::json_member(body, "key");
  const std::optional<std::string> key = key_value != nullptr && base::json_truthy(*key_value)
                                             ? std::optional(base::py_str_pad(*key_value))
                                             : std::nullopt;
  // The flag is cleared only once the results are stored, whatever way the test ends: a page that
  // sees no test running must find its results.
  struct Idle {
    std::atomic<bool>& busy;
    ~Idle() { busy.exchange(false); }
  } idle_again{state.busy};
  const base::Json result = state.operations.test ? state.operations.test(key) : base::Json::object();

  const base::Json* tested = base::json_member(result, "devices");
  // Only a test that lists devices changes the stored results; the failure path below just loads
  // them.
  if (tested != nullptr && base::json_truthy(*tested)) {
    const base::Json stored =
        update_pad_data(state, [&](base::Json data) { return with_test_result(data, result, key); });
    base::Json reply = base::Json::object();
    reply["ok"] = true;
    reply["last"] = stored;
    reply["selected"] = stored["selected"];
    // Which of the stored controllers this test reached, so the page tells whether it measured any.
    base::Json keys = base::Json::array();
    // Keys are taken from the result, not from the merged list, which also holds controllers this
    // test did not reach.
    for (const base::Json& device : *tested) keys.push_back(key_of(device));
    reply["tested"] = std::move(keys);
    return reply;
  }
  const base::Json data = load_pad_data(state);
  const base::Json* error = base::json_member(result, "error");
  base::Json reply = base::Json::object();
  reply["ok"] = false;
  reply["msg"] =
      error != nullptr && base::json_truthy(*error) ? base::py_str_pad(*error) : std::string(kNothingTested);
  // The earlier results go along with the failure, or null when there are none.
  reply["last"] = base::json_truthy(data) ? data : base::Json();
  return reply;
}

}  // namespace vq::controller
