// The disk speed test of one drive: a 512 MiB file written and read past the system cache, then two
// seconds of random 4 KiB reads. One test at a time, on a thread of its own; its result is stored
// and attached to the cached profile's disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "hardware/sysinfo_service.h"

namespace vq::hardware {

inline constexpr std::string_view kBenchFileName = "vqcontrol_prueba_disco.tmp";
inline constexpr std::uint64_t kBenchBlockBytes = 1 << 20;
inline constexpr int kBenchBlocks = 512;
inline constexpr std::uint64_t kRandomReadBytes = 4096;
inline constexpr double kRandomPhaseSecs = 2.0;

// POST /api/sysinfo/bench: validates, claims the drive and starts the test. {ok, msg}.
base::Json start_disk_bench(SysinfoState& state, const base::Json& body, bool game_running);

// The same with the test run by `run`, which is handed the claimed letter and starts it: false when
// the system would not.
base::Json start_disk_bench_with(SysinfoState& state, const base::Json& body, bool game_running,
                                 const std::function<bool(std::string letter)>& run);

// The test's thread body on this PC.
void disk_bench_thread(const std::string& letter, SysinfoState& state);

// The first character of the body's `letter`, upper-cased, when it is a letter.
std::optional<std::string> bench_letter(const base::Json& body);

// Where the test file goes: the drive's root, or the temporary folder when the drive is the system
// drive and that folder lies on it.
std::string bench_folder(std::string_view letter, const std::optional<std::string>& system_drive,
                         const std::optional<std::string>& temp);

// Where a test cut short by a crash or a kill may have left its file: the folder of every drive the
// saved profile lists, and of the system drive (TEMP). Only single letters A to Z name a drive.
std::vector<std::string> left_test_folders(const base::Json& saved_profile,
                                           const std::optional<std::string>& system_drive,
                                           const std::optional<std::string>& temp);

// At start: removes what a test of an earlier run left (512 MiB each), on a thread of its own so that
// a drive waking up does not hold the start.
void remove_left_test_files(const std::filesystem::path& data_dir);

// At exit: a running test stops at its next block and removes its file; waited for a few seconds.
void end_disk_test_at_exit(SysinfoState& state);

// The pseudo-random generator of the test data and the random reads.
struct XorShift {
  std::uint64_t state;
  static XorShift seeded(double unix_secs);
  std::uint64_t next();
  // Advances the generator as the random phase does and gives the next 4 KiB-aligned offset in the
  // first 512 MiB.
  std::uint64_t next_offset();
};

struct BenchRates {
  double seq_write = 0;  // MiB/s
  double seq_read = 0;
  double iops = 0;
  double rand4k = 0;  // MiB/s
};

// {seq_write, seq_read, iops, rand4k, date}, rates to one decimal (null when not finite).
base::Json bench_result(const BenchRates& rates, const std::string& date);

// Puts the result and its rating on every disk of the profile with a volume of that letter; a
// profile with an `error` is left alone.
void attach_bench_result(base::Json& profile, std::string_view letter, const base::Json& result);

}  // namespace vq::hardware
