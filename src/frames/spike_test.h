// The guided spike test: phases of play with one part of the program's monitoring paused each, whose
// spike rates tell whether the program itself causes the spikes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"
#include "frames/frame_stats.h"

namespace vq::frames {

// What the engine must pause during this tick.
struct SpikeTestPauses {
  bool in_test = false;
  bool pause_sensors = false;
  bool pause_network = false;
  bool hide_overlay = false;
  bool operator==(const SpikeTestPauses&) const = default;
};

struct Tone {
  std::uint32_t hz;
  std::uint32_t ms;
};

// Plays a short row of tones; the spike test calls it from a thread of its own.
using TonePlayer = std::function<void(const std::vector<Tone>&)>;

std::string_view spiketest_phase_label(std::string_view id);

class SpikeTest {
 public:
  explicit SpikeTest(TonePlayer play_tones);

  // POST /api/spiketest: {action: "start" | "cancel" | "clear"}.
  base::Json action(const base::Json& body, bool game_running, bool frames_arriving, bool overlay_on,
                    double now);

  // Once per engine tick: advances the test and says what to pause.
  SpikeTestPauses tick(const FrameHub& hub, bool frames_arrived, bool game_running, double now);

  // Whether a test is under way (the engine then samples everything).
  bool running() const;

  // The live snapshot's `spiketest` object.
  base::Json status(double now) const;

 private:
  enum class Stage { idle, settling, measuring };
  struct State {
    Stage stage = Stage::idle;
    std::vector<std::string> phase_ids;
    int pos = -1;
    double phase_start = 0;
    double misses = 0;
    std::uint64_t frame_cursor = 0;
    std::vector<base::Json> results;
    std::optional<base::Json> last_result;
  };

  void finish_phase(State& s, const FrameHub& hub) const;
  void beep(std::vector<Tone> tones) const;

  TonePlayer play_tones_;
  base::Guarded<State> state_;
};

// The conclusion of a finished test from its per-phase results.
base::Json spike_test_conclusion(const std::vector<base::Json>& phases);

}  // namespace vq::frames
