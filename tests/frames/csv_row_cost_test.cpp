// Taking a CSV row must allocate nothing once the reader is warm: it runs for every frame the game
// presents, beside the game.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "frames/csv_lines.h"
#include "frames/csv_run.h"

namespace {
std::atomic<std::size_t> allocations{0};
}

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vq::frames {
namespace {

TEST(CsvRowCost, AWarmReaderAllocatesNothing) {
  const auto log = std::filesystem::temp_directory_path() / "vq-frames-row-cost.log";
  FrameHub hub;
  hub.stats.lock()->baseline = 7.0;
  CaptureHandle handle(0);
  CsvRun run(hub, handle, log);
  LineAssembler lines;
  run.take_line(
      "Application,ProcessID,SwapChainAddress,PresentMode,FrameType,MsBetweenPresents,MsBetweenDisplayChange,"
      "MsPCLatency,MsCPUBusy,MsCPUWait,MsGPULatency,MsGPUBusy,MsAllInputToPhotonLatency",
      0, 0);
  // Two swap chains, a stutter now and then, every column filled.
  auto chunk = [](int i) {
    return fmt::format(
        "cod.exe,77,0x2A70D2CAC00,Hardware: Independent Flip,Application,{},6.9,NA,5.5,1.2,0.4,6.1,{}\r\n"
        "cod.exe,77,0x19D7EF5E390,Composed: Flip,Application,16.6,16.6,NA,5.5,1.2,0.4,6.1,30\r\n",
        i % 50 == 0 ? 40.0 : 6.94, 20 + i % 7);
  };
  double now = 10;
  auto take = [&](std::string_view line) {
    now += 0.007;
    run.take_line(line, now - 10, now);
    return true;
  };
  std::vector<std::string> warm_chunks, measured_chunks;
  for (int i = 0; i < 20'000; ++i) warm_chunks.push_back(chunk(i));
  for (int i = 0; i < 2'000; ++i) measured_chunks.push_back(chunk(i));
  for (const std::string& c : warm_chunks) lines.feed(c, take);

  const std::size_t before = allocations.load();
  for (const std::string& c : measured_chunks) lines.feed(c, take);
  const std::size_t after = allocations.load();
  EXPECT_EQ(after - before, 0u);
  EXPECT_GT(frame_count_total(hub), 20'000u);
  EXPECT_GT(hub.stats.lock()->stutters, 0u);
  std::filesystem::remove(log);
}

}  // namespace
}  // namespace vq::frames
