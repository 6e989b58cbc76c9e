// Times taking PresentMon's CSV rows into the frame statistics against the least any reader must do
// with the same bytes (cut the lines and fields, read each number), and counts the allocations of a
// warm pass. For tests/bench/run.
//   vq_frame_row_bench ROWS REPEATS
// Prints one JSON object: the best time of each loop in seconds and the allocations of a warm pass.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <string_view>

#include "bare_fields.h"
#include "frames/capture_handle.h"
#include "frames/csv_lines.h"
#include "frames/csv_run.h"
#include "frames/frame_stats.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kHeader =
    "Application,ProcessID,SwapChainAddress,PresentRuntime,SyncInterval,PresentFlags,AllowsTearing,"
    "PresentMode,"
    "FrameType,CPUStartQPC,FrameTime,CPUBusy,CPUWait,GPULatency,GPUTime,GPUBusy,GPUWait,VideoBusy,"
    "DisplayLatency,"
    "DisplayedTime,AnimationError,AnimationTime,MsFlipDelay,AllInputToPhotonLatency,ClickToPhotonLatency,"
    "InstrumentedLatency\r\n";

// Rows of a game at about 500 FPS with a stutter now and then, in the column set above.
std::string make_rows(std::size_t count) {
  std::mt19937 rng(20261228);
  std::normal_distribution<double> frame(2.0, 0.15);
  std::uniform_real_distribution<double> share(0.5, 0.95);
  std::string csv;
  csv.reserve(count * 200);
  char line[512];
  std::uint64_t qpc = 2466961521260;
  for (std::size_t i = 0; i < count; ++i) {
    double ft = std::max(0.5, frame(rng));
    if (i % 997 == 0) ft *= 12;
    const double cpu_busy = ft * share(rng);
    const double gpu_busy = ft * share(rng);
    qpc += static_cast<std::uint64_t>(ft * 10'000);
    const int n =
        std::snprintf(line, sizeof line,
                      "cod25-cod.exe,24892,0x2A70D2CAC00,DXGI,0,0,1,Hardware: Independent Flip,"
                      "Application,%llu,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,0.0000,%.4f,%.4f,NA,"
                      "%.4f,NA,NA,NA,NA\r\n",
                      static_cast<unsigned long long>(qpc), ft, cpu_busy, ft - cpu_busy, 1.17, gpu_busy,
                      gpu_busy, ft - gpu_busy, ft * 2.1, ft, 1939.5 + static_cast<double>(i));
    csv.append(line, static_cast<std::size_t>(n));
  }
  return csv;
}

// The least a reader of these bytes does: cut lines and fields, read every field as a number.
double bare_split_and_parse(std::string_view csv) {
  double sum = 0;
  while (!csv.empty()) {
    const std::size_t lf = csv.find('\n');
    const std::string_view line = csv.substr(0, lf);
    csv.remove_prefix(lf == std::string_view::npos ? csv.size() : lf + 1);
    sum += vq::bench::sum_of_fields(line);
  }
  return sum;
}

// The program's road for each row: the line assembler, the CSV run, the frame statistics and a sink.
struct Taker {
  Taker() : handle(0), run(hub, handle, "frame_row_bench.log") {
    hub.sinks.lock()->push_back([this](const vq::frames::FrameRecord& record) { sink_sum += record.ft; });
    lines.feed(kHeader, [&](std::string_view line) {
      run.take_line(line, 0, 0);
      return true;
    });
  }
  void take(std::string_view csv) {
    // PresentMon's output arrives in pipe reads of a few kilobytes.
    constexpr std::size_t kRead = 4096;
    for (std::size_t at = 0; at < csv.size(); at += kRead) {
      lines.feed(csv.substr(at, kRead), [&](std::string_view line) {
        seconds += 0.002;
        run.take_line(line, seconds, 1.8e9 + seconds);
        return true;
      });
    }
    // Hitch reports go to the engine once a second; the bench drops them as it would.
    hub.hitch_samples.lock()->clear();
    hub.events.lock()->clear();
  }

  vq::frames::FrameHub hub;
  vq::frames::CaptureHandle handle;
  vq::frames::CsvRun run;
  vq::frames::LineAssembler lines;
  double seconds = 0;
  double sink_sum = 0;
};

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vq_frame_row_bench ROWS REPEATS\n");
    return 2;
  }
  const auto rows = static_cast<std::size_t>(std::max(1000, std::atoi(argv[1])));
  const int repeats = std::max(1, std::atoi(argv[2]));
  const std::string csv = make_rows(rows);

  Taker taker;
  taker.take(csv);  // warms the rings, the histogram and the line buffers
  const std::uint64_t before = allocations.load();
  taker.take(csv);
  const std::uint64_t warm_allocations = allocations.load() - before;

  double ours_s = 1e9;
  double bare_s = 1e9;
  double checksum = 0;
  for (int round = 0; round < repeats; ++round) {
    Clock::time_point start = Clock::now();
    taker.take(csv);
    ours_s = std::min(ours_s, seconds_since(start));
    start = Clock::now();
    checksum += bare_split_and_parse(csv);
    bare_s = std::min(bare_s, seconds_since(start));
  }
  std::printf(
      "{\"rows\": %zu, \"bytes\": %zu, \"ours_s\": %.6f, \"bare_s\": %.6f, \"warm_allocations\": %llu, "
      "\"frames\": %llu, \"checksum\": %.1f}\n",
      rows, csv.size(), ours_s, bare_s, static_cast<unsigned long long>(warm_allocations),
      static_cast<unsigned long long>(vq::frames::frame_count_total(taker.hub)), checksum + taker.sink_sum);
  return 0;
}
