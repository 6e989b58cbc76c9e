/*
 * Runs the disk speed test on a detached thread and keeps its outcome. One aligned buffer is
 * filled with random bytes, written block by block to a test file, then read back in order and at
 * random offsets. The rates go to the stored results and the loaded profile, while a failure text
 * goes to bench_error. SysinfoState ties the threads together: bench_drive names the drive under
 * test until the thread resets it, and bench_stop asks the loops to quit. Test files are also
 * removed at exit and by a cleanup thread.
 */
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <variant>

#include "base/clock.h"
#include "base/file_path.h"
#include "core/environment.h"
#include "core/local_time.h"
#include "core/state_files.h"
#include "core/system_error.h"
#include "core/thread.h"
#include "hardware/disk_bench.h"
#include "hardware/disk_results.h"
#include "sys/unbuffered_file.h"

namespace vq::hardware {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kNoMemory = "sin memoria";
constexpr std::string_view kCannotCreate = "No se pudo crear el archivo de prueba (permiso o disco lleno).";
constexpr std::string_view kWriteFailed = "Error al escribir el archivo de prueba.";
constexpr std::string_view kReadFailed = "Error al leer el archivo de prueba.";
constexpr std::string_view kInternalFailure = "La prueba falló por un error interno; vuelve a intentarlo.";
constexpr std::string_view kStopped = "La prueba se detuvo porque el programa se cerró.";
constexpr std::chrono::milliseconds kExitWait{3000};
constexpr std::chrono::milliseconds kExitPoll{20};
constexpr double kMiB = 1048576.0;

using Measured = std::variant<BenchRates, std::string>;  // the rates, or why the test failed

// Uses the steady clock, so a change of the system time during a test cannot distort a rate.
double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Splits each 64-bit word into eight bytes, lowest first; a tail shorter than eight bytes is left
// as it was. Patternless data gives a compressing drive nothing to shrink.
void fill_random(std::span<std::byte> buffer, XorShift& generator) {
  for (std::size_t at = 0; at + 8 <= buffer.size(); at += 8) {
    const std::uint64_t word = generator.next();
    for (std::size_t i = 0; i < 8; ++i) buffer[at + i] = static_cast<std::byte>(word >> (8 * i));
  }
}

// Returns nullopt on success, otherwise the text to show. The stop flag is looked at before each
// block, so a stop waits for at most the write in progress.
std::optional<std::string> write_phase(const std::filesystem::path& file, std::span<const std::byte> block,
                                       const std::atomic<bool>& stop, BenchRates& rates) {
  const sys::UnbufferedOpen opened = sys::open_unbuffered(file, sys::UnbufferedMode::create_write_through);
  if (!opened.file) return std::string(kCannotCreate);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kBenchBlocks; ++i) {
    if (stop) return std::string(kStopped);
    if (!sys::write_whole(opened.file, block)) return std::string(kWriteFailed);
  }
  // Blocks per second are reported as MiB/s, which holds only while a block is one MiB.
  rates.seq_write = kBenchBlocks / seconds_since(start);
  return std::nullopt;
}

// A read that fails or comes up short fails the test: timing it would rate a failing disk best.
std::optional<std::string> read_phases(const std::filesystem::path& file, std::span<std::byte> block,
                                       XorShift& generator, const std::atomic<bool>& stop,
                                       BenchRates& rates) {
  const sys::UnbufferedOpen opened = sys::open_unbuffered(file, sys::UnbufferedMode::read_shared);
  if (!opened.file) return core::system_error_text(opened.error);
  Clock::time_point start = Clock::now();
  for (int i = 0; i < kBenchBlocks; ++i) {
    if (stop) return std::string(kStopped);
    if (!sys::read_whole(opened.file, block)) return std::string(kReadFailed);
  }
  rates.seq_read = kBenchBlocks / seconds_since(start);

  // Random reads reuse the front of the same aligned buffer, so no second allocation is needed.
  const std::span<std::byte> small = block.first(kRandomReadBytes);
  std::uint64_t reads = 0;
  start = Clock::now();
  while (seconds_since(start) < kRandomPhaseSecs) {
    if (stop) return std::string(kStopped);
    sys::seek_from_start(opened.file, generator.next_offset());
    if (!sys::read_whole(opened.file, small)) return std::string(kReadFailed);
    ++reads;
  }
  // Measured again because the last read runs past the time limit; dividing by the nominal
  // duration would overstate the rate.
  const double elapsed = seconds_since(start);
  rates.iops = static_cast<double>(reads) / elapsed;
  // With 4096-byte reads, 10,000 reads per second come out as 39.06 MiB/s.
  rates.rand4k = static_cast<double>(reads) * kRandomReadBytes / elapsed / kMiB;
  return std::nullopt;
}

Measured measure(const std::filesystem::path& file, const std::atomic<bool>& stop) {
  // Unbuffered file access on Windows needs sector-aligned memory, which an ordinary vector does
  // not promise.
  const sys::AlignedBuffer buffer(kBenchBlockBytes);
  if (buffer.empty()) return std::string(kNoMemory);
  XorShift generator = XorShift::seeded(base::now_unix_secs());
  fill_random(buffer.bytes(), generator);
  BenchRates rates;
  std::optional<std::string> failure = write_phase(file, buffer.bytes(), stop, rates);
  // Reading needs the complete file, so it is skipped after a failed write. It overwrites the
  // random bytes in the buffer, which are no longer needed by then.
  if (!failure) failure = read_phases(file, buffer.bytes(), generator, stop, rates);
  std::error_code ignored;
  // Runs after success and after a reported failure alike; the error_code overload keeps a failed
  // removal from replacing the test's own outcome.
  std::filesystem::remove(file, ignored);
  if (failure) return std::move(*failure);
  return rates;
}

// Both the test and the exit cleanup build the path here, so they agree on the file for a given
// letter.
std::filesystem::path bench_file(const std::string& letter) {
  const std::string folder = bench_folder(letter, core::env_var("SystemDrive"), core::env_var("TEMP"));
  return base::path_from_utf8(folder) / base::path_from_utf8(kBenchFileName);
}

}  // namespace

namespace {

void measure_and_keep(const std::string& letter, SysinfoState& state) {
  const Measured measured = measure(bench_file(letter), state.bench_stop);
  if (const auto* failure = std::get_if<std::string>(&measured)) {
    *state.bench_error.lock() = letter + ": " + *failure;
    return;
  }
  const base::Json result = bench_result(std::get<BenchRates>(measured),
                                         core::format_local_time(base::now_unix_secs(), "%Y-%m-%d %H:%M"));
  // Saved to disk first, so the result is kept even when no profile is loaded.
  store_disk_result(letter, result);
  // The lock is held until the function returns, so the profile cannot be replaced between the
  // check and the update.
  auto profile = state.profile.lock();
  if (profile->has_value()) attach_bench_result(**profile, letter, result);
}

}  // namespace

void disk_bench_thread(const std::string& letter, SysinfoState& state) {
  // Whatever way the test ends, it no longer runs: a drive left set would refuse every later test.
  try {
    measure_and_keep(letter, state);
  } catch (...) {
    *state.bench_error.lock() = letter + ": " + std::string(kInternalFailure);
    // Cleared after the error text is set: whoever sees that no test runs can already read why it
    // failed.
    state.bench_drive.lock()->reset();
    throw;
  }
  state.bench_drive.lock()->reset();
}

base::Json start_disk_bench(SysinfoState& state, const base::Json& body, bool game_running) {
  return start_disk_bench_with(state, body, game_running, [&state](std::string letter) {
    // The letter is copied into the thread, but state is captured by reference and must outlive
    // it.
    return core::start_detached_thread("prueba de disco",
                                       [&state, letter] { disk_bench_thread(letter, state); });
  });
}

// The folder is captured by value because the detached thread can outlive the caller's path. A
// missing or unreadable profile is passed on as null.
void remove_left_test_files(const std::filesystem::path& data_dir) {
  (void)core::start_detached_thread("archivos de prueba de disco", [data_dir] {
    const base::Json saved = core::read_json_file(data_dir / kSavedProfileFile).value_or(nullptr);
    for (const std::string& folder :
         left_test_folders(saved, core::env_var("SystemDrive"), core::env_var("TEMP"))) {
      std::error_code ignored;
      std::filesystem::remove(base::path_from_utf8(folder) / base::path_from_utf8(kBenchFileName), ignored);
    }
  });
}

void end_disk_test_at_exit(SysinfoState& state) {
  // A copy of the letter is needed below, since the test thread resets bench_drive when it ends.
  const std::optional<std::string> letter = state.bench_drive.snapshot();
  if (!letter) return;
  // Must be set before the wait, or a running test would only end by finishing.
  state.bench_stop = true;
  // Bounds the delay at exit to about three seconds, checked every 20 ms, even if a disk call
  // hangs.
  const Clock::time_point deadline = Clock::now() + kExitWait;
  while (state.bench_drive.snapshot() && Clock::now() < deadline) std::this_thread::sleep_for(kExitPoll);
  // The test removes its file as it stops; this is for one that did not stop in time (its file is
  // then still open and the next start removes it).
  std::error_code ignored;
  std::filesystem::remove(bench_file(*letter), ignored);
}

}  // namespace vq::hardware
