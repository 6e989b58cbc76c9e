// What the program knows of the DLSS Super Resolution presets on this PC: the running measurement of
// play, one finished measurement per preset letter, the user's choices and the arming flags. One
// process-wide state behind one mutex; the functions that take a `DlssState&` expect it held.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"

namespace vq::gamesettings {

// The presets that are measured, in the order they are reported.
inline constexpr std::array<char, 6> kMeasuredPresets{'E', 'F', 'J', 'K', 'L', 'M'};
// The letter of a manual choice that leaves the preset to the driver.
inline constexpr char kDriverChoosesPreset = 'R';

struct PresetMeasurement {
  double cpu = 0.0;  // median CPU busy time per frame, ms
  double gpu = 0.0;  // median GPU busy time per frame, ms
  double ft = 0.0;   // median frame time, ms
  std::uint64_t frames = 0;
  double ts = 0.0;  // Unix seconds the measurement closed
  bool assumed = false;
  double gshare = 0.0;  // share of frames whose GPU busy time is at least 0.9 of the frame time
  double flat = 0.0;    // share of frames within 2 % of the median frame time
  double p99 = 0.0;
  double spm = 0.0;            // spikes per minute of play
  std::array<double, 3> sp{};  // shares of the spikes: CPU, GPU, other
  bool from_capture = false;   // measured from a saved capture, not from a match as it was played
};

inline constexpr std::size_t kHistogramBuckets = 5000;
inline constexpr double kBucketWidthMs = 0.02;

// One bucket of the running histogram: frame time, GPU busy, CPU busy.
struct BucketCounts {
  std::uint32_t ft = 0;
  std::uint32_t gpu = 0;
  std::uint32_t cpu = 0;
};

// The running measurement; no frame is kept, only these counts.
struct RunningMeasurement {
  std::vector<BucketCounts> histogram = std::vector<BucketCounts>(kHistogramBuckets);
  std::uint64_t frames = 0;
  double frame_time_sum = 0.0;
  std::uint64_t gpu_bound_frames = 0;
  std::uint64_t spikes_cpu = 0;
  std::uint64_t spikes_gpu = 0;
  std::uint64_t spikes_other = 0;

  void reset();
};

struct DlssState {
  // Facts about the PC and the game's upscaler, set by the analysis and the engine.
  std::optional<double> gpu_score;
  std::optional<double> display_width;
  std::optional<double> display_height;
  std::optional<double> render_scale;
  std::string gpu_name;
  std::optional<std::string> upscaler;
  std::optional<std::string> upscaler_mode;
  std::optional<std::string> dlss_model;

  RunningMeasurement running;
  std::optional<std::uint64_t> frame_cursor;

  std::map<char, PresetMeasurement> meas;
  std::optional<char> last;
  std::optional<char> notified;
  std::optional<char> manual;
  std::optional<std::string> umode;
  std::optional<double> vram_peak;

  bool armed = false;
  bool verify = false;
  bool started = false;
  bool was_active = false;
  std::uint8_t fails = 0;
  std::uint8_t auto_left = 0;

  std::string current_server;
  std::optional<double> server_since;
  std::optional<double> started_at;
  std::string cut_server;
  std::string last_status;

  std::optional<std::filesystem::path> state_path;
};

base::Guarded<DlssState>& dlss_state();

// Set when a measurement is added; the engine takes it and starts the analysis again.
std::atomic<bool>& dlss_revision_requested();

// Busy-time lists shorter than the frame-time list belong to its newest frames.
void dlss_record_frames(DlssState& state, std::span<const double> frame_times,
                        std::span<const std::optional<double>> gpu_busy,
                        std::span<const std::optional<double>> cpu_busy);
PresetMeasurement dlss_close_measurement(const DlssState& state, bool assumed, double ts);

// The preset the driver has in force, and whether it was inferred. Opens its own driver session.
std::pair<char, bool> current_dlss_preset_letter(const DlssState& state);

struct DriverPresetReading {
  std::optional<std::uint32_t> override_switch;
  std::uint32_t selection = 0;
};
// The judging of `current_dlss_preset_letter` over what the driver gave.
std::pair<char, bool> preset_letter_from_driver(const DriverPresetReading& reading,
                                                const std::optional<std::string>& upscaler_mode,
                                                const std::optional<std::string>& dlss_model);

// The driver's value for a measured preset letter, and the letter for a value.
std::optional<std::uint32_t> preset_driver_value(char letter);
std::optional<char> preset_letter_for_value(std::uint32_t value);

struct DlssContext {
  std::optional<double> gpu_score;
  std::optional<double> display_width;
  std::optional<double> display_height;
  std::optional<double> render_scale;
  std::optional<std::string> gpu_name;
  std::optional<std::string> upscaler;
  std::optional<std::string> upscaler_mode;
  std::optional<std::string> dlss_model;
};

void dlss_set_gpu_name(std::string_view name);
void dlss_set_context(const DlssContext& context);
// The game being played, named, when its play is never measured: only the Call of Duty titles are.
// None when no game runs or the one that runs is measured.
using UnmeasuredGame = std::optional<std::string>;

// Arms a new measurement and gives the reply of the route that asks for it; refused, with the reason
// and the stored measurements kept, where nothing would be measured.
base::Json dlss_arm(const UnmeasuredGame& game);
base::Json dlss_arm_locked(DlssState& state, const UnmeasuredGame& game);
// Why no DLSS preset can be measured now, in the player's words; none when one can, or may.
std::optional<std::string> dlss_measurement_blocked(const DlssState& state, const UnmeasuredGame& game);
void dlss_set_manual_preset(std::string_view fix_id);
void dlss_mark_preset_applied(std::string_view fix_id);

struct CaptureMeasureResult {
  bool measured = false;
  std::optional<char> preset;
};
// Measures a saved capture in a histogram of its own; the live measurement is left as it was.
CaptureMeasureResult dlss_measure_capture_locked(DlssState& state, std::span<const double> frame_times,
                                                 std::span<const std::optional<double>> gpu_busy,
                                                 std::span<const std::optional<double>> cpu_busy, char letter,
                                                 double capture_start);
CaptureMeasureResult dlss_measure_capture(std::span<const double> frame_times,
                                          std::span<const std::optional<double>> gpu_busy,
                                          std::span<const std::optional<double>> cpu_busy, char letter,
                                          double capture_start);
void dlss_set_vram_peak(double percent);
std::optional<char> dlss_letter_for_recording();

// The manual-choice letter a fix id names, when it names one.
std::optional<char> manual_preset_letter(std::string_view fix_id);
// The GPU runs DLSS: an RTX card, and the game uses DLSS or says nothing of its upscaler.
bool dlss_applies(const DlssState& state);
// Play should be measured: an armed measurement that could record here (`armed` and
// `dlss_applies`), or a stretch whose recording has started and not ended yet. Takes the lock.
bool dlss_measurement_waits();

}  // namespace vq::gamesettings
