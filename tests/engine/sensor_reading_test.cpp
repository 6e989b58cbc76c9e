/*
 * Runs sample_sensors against scripted probes and checks both the JSON reading it returns and how
 * often each probe was asked. Each test builds its own SensorSamplerState and FakeProbes. The
 * state carries the last monitor answer and the asking rhythm from one call to the next, so the
 * order of calls within a test matters. Between calls a test changes a probe's answer or a request
 * flag, and the next reading shows which source was used, which value came from the cache and
 * which was left out.
 */
#include "engine/sensor_reading.h"

#include <gtest/gtest.h>

namespace vq::engine {
namespace {

struct FakeProbes final : SensorProbes {
  std::optional<base::Json> monitor_answer;
  int monitor_queries = 0;
  std::vector<bool> published;
  std::optional<CpuCounterValues> counters;
  std::optional<std::vector<ProcessorTimes>> times;
  std::optional<base::Json> gpu_answer;
  std::vector<std::optional<std::string>> gpu_filters;
  // The default is 16 GiB in total with 10 GiB free, so a reading shows 6 GiB used, which is 37.5
  // percent.
  std::optional<sys::PhysicalMemory> memory = sys::PhysicalMemory{16ULL << 30, 10ULL << 30};
  std::optional<double> acpi;
  bool installed = true;
  int installed_searches = 0;
  int folder_writes = 0;  // stands for the searched folders' last-write times

  std::optional<base::Json> hw_monitor(std::uint16_t) override {
    // Counted before the answer is known, so a query that the monitor leaves unanswered counts
    // too.
    ++monitor_queries;
    return monitor_answer;
  }
  void publish_hw_monitor_answers(bool answers) override { published.push_back(answers); }
  std::optional<CpuCounterValues> cpu_counters() override { return counters; }
  std::optional<std::vector<ProcessorTimes>> processor_times() override { return times; }
  std::optional<base::Json> gpu_counters(const std::optional<std::string>& luid) override {
    // Every query leaves an entry, even one without a filter, so the size is the number of queries
    // and back() is the latest adapter asked for.
    gpu_filters.push_back(luid);
    return gpu_answer;
  }
  std::optional<sys::PhysicalMemory> physical_memory() override { return memory; }
  std::optional<double> acpi_temperature() override { return acpi; }
  bool hw_monitor_installed(SearchedFolders& searched) override {
    ++installed_searches;
    // The stamp is the folder's state at the time of this search; searched_folders_changed later
    // compares it with the current one.
    searched = {SearchedFolder{"tools", written()}};
    return installed;
  }
  bool searched_folders_changed(const SearchedFolders& searched) override {
    // An empty list means that no search has been made yet, and it counts as changed so that a
    // first search takes place.
    return searched.empty() || searched.front().written != written();
  }
  std::uint64_t written() const { return static_cast<std::uint64_t>(folder_writes); }
};

// The empty "gpu" object matters: this monitor gives a hotspot and CPU temperatures but no card of
// its own, so GPU tests fall through to other sources unless they fill it in.
const base::Json kMonitorReading{{"cpu_temps", {{"CPU Package", 64.0}}},
                                 {"core_clocks", base::Json::array()},
                                 {"cpu_power", 77.0},
                                 {"gpu_hotspot", 80.0},
                                 {"gpu", base::Json::object()},
                                 {"cpu_temp", 64.0}};

// Leaves the game, the NVML card and the engine split at their defaults; the tests that need them
// set them.
SensorRequest request_all() {
  return SensorRequest{.per_core = true, .cpu = true, .temp = true, .gpu = true, .cpu_name = "CPU"};
}

TEST(SampleSensors, AsksTheMonitorEverySecondCallWhileItAnswersAndEveryCallWhileNot) {
  SensorSamplerState state;
  FakeProbes probes;
  const SensorRequest request = request_all();
  probes.monitor_answer = kMonitorReading;
  // The first call asks, the second reuses the answer, the third asks again and the fourth reuses:
  // two queries, each published once.
  for (int call = 0; call < 4; ++call) sample_sensors(state, probes, request);
  EXPECT_EQ(probes.monitor_queries, 2);
  EXPECT_EQ(probes.published, (std::vector<bool>{true, true}));

  // The fourth call used the cache, so the fifth asks and finds silence; the sixth and seventh
  // then ask as well, which makes three queries in three calls.
  probes.monitor_answer.reset();
  probes.monitor_queries = 0;
  base::Json reading;
  for (int call = 0; call < 3; ++call) reading = sample_sensors(state, probes, request);
  EXPECT_EQ(probes.monitor_queries, 3);
  EXPECT_FALSE(probes.published.back());
  EXPECT_EQ(reading["sensor_hint"], kHintMonitorSilent);
  // The folder is searched again only when it changed: a removal or an installation shows at once.
  EXPECT_EQ(probes.installed_searches, 1);
  probes.installed = false;
  // Moves the folder's stamp on. Without it the sampler would keep the result of its earlier
  // search and never see that `installed` changed. The second call below finds the stamp
  // unchanged, so the count stays at 2.
  ++probes.folder_writes;
  EXPECT_EQ(sample_sensors(state, probes, request)["sensor_hint"], kHintInstallMonitor);
  EXPECT_EQ(sample_sensors(state, probes, request)["sensor_hint"], kHintInstallMonitor);
  EXPECT_EQ(probes.installed_searches, 2);
  probes.installed = true;
  ++probes.folder_writes;
  EXPECT_EQ(sample_sensors(state, probes, request)["sensor_hint"], kHintMonitorSilent);
  EXPECT_EQ(probes.installed_searches, 3);
}

TEST(SampleSensors, TheCacheOutlivesTicksThatDoNotAskForTemperatures) {
  SensorSamplerState state;
  FakeProbes probes;
  probes.monitor_answer = kMonitorReading;
  sample_sensors(state, probes, request_all());
  // With the monitor silenced, the 64.0 and 80.0 expected below can come only from what the state
  // kept.
  probes.monitor_answer.reset();
  SensorRequest no_temp = request_all();
  no_temp.temp = false;
  const base::Json reading = sample_sensors(state, probes, no_temp);
  EXPECT_EQ(probes.monitor_queries, 1);
  EXPECT_EQ(reading["cpu"]["temp"], 64.0);
  EXPECT_EQ(reading["gpu"]["hotspot"], 80.0);
  EXPECT_TRUE(reading["sensor_hint"].is_null());
}

TEST(SampleSensors, KeysAndTheFirstSampleOfTheCores) {
  SensorSamplerState state;
  FakeProbes probes;
  // Two cores, sampled once. Load is the difference between two samples, so the first one yields
  // 0.0 for each core and for the total.
  probes.times = std::vector<ProcessorTimes>{{10, 20}, {10, 20}};
  SensorRequest request = request_all();
  request.nvml = nullptr;
  const base::Json reading = sample_sensors(state, probes, request);
  std::vector<std::string> keys;
  for (const auto& item : reading.items()) keys.push_back(item.key());
  // The vector comparison also fixes the order of the keys, which is not alphabetical.
  EXPECT_EQ(keys, (std::vector<std::string>{"cpu", "gpu", "game", "ram", "net", "sensor_hint"}));
  EXPECT_EQ(reading["cpu"]["per_core"], base::Json({0.0, 0.0}));
  EXPECT_EQ(reading["cpu"]["util"], 0.0);
  EXPECT_EQ(reading["game"], base::Json({{"running", false}}));
  // Compared as text, so key order and number format count too: 17179869184 - 10737418240 =
  // 6442450944, and 6 / 16 is 37.5 percent.
  EXPECT_EQ(base::json_compact(reading["ram"]), R"({"used":6442450944,"total":17179869184,"pct":37.5})");
}

TEST(SampleSensors, PerCoreWantedWithoutTheCpuFlag) {
  SensorSamplerState state;
  FakeProbes probes;
  probes.times = std::vector<ProcessorTimes>{{10, 20}};
  probes.counters = CpuCounterValues{{"util", 23.5}};
  SensorRequest request = request_all();
  // per_core stays on, yet with both other flags off the core list comes back empty although a
  // core is scripted, and the 23.5 is not read.
  request.cpu = false;
  request.temp = false;
  base::Json reading = sample_sensors(state, probes, request);
  EXPECT_EQ(reading["cpu"]["per_core"], base::Json::array());
  EXPECT_TRUE(reading["cpu"]["util"].is_null());

  request.temp = true;  // the temperature flag reads the counters too
  reading = sample_sensors(state, probes, request);
  EXPECT_EQ(reading["cpu"]["util"], 23.5);
}

TEST(SampleSensors, GpuFallsBackFromNvmlToTheMonitorToTheCounters) {
  SensorSamplerState state;
  FakeProbes probes;
  sys::Nvml no_card;
  no_card.error = "NVML no disponible";
  SensorRequest request = request_all();
  request.nvml = &no_card;
  request.game_adapter_luid = "0x00000000_0x0000D1A2";

  // Neither the monitor nor the counters answer here, so NVML's error text is what remains to
  // show.
  base::Json reading = sample_sensors(state, probes, request);
  EXPECT_EQ(reading["gpu"], base::Json({{"available", false}, {"error", "NVML no disponible"}}));

  probes.gpu_answer = base::Json{{"util", 37.0}, {"vram_used", 0}, {"eng", {{"3d", 37.0}}}};
  reading = sample_sensors(state, probes, request);
  EXPECT_EQ(reading["gpu"]["source"], "Contadores de Windows");
  EXPECT_EQ(reading["gpu"]["util"], 37.0);
  EXPECT_EQ(probes.gpu_filters.back(), "0x00000000_0x0000D1A2");

  // The counters still answer 37.0, so 90.0 shows that the monitor goes first. It was silent on
  // the previous call, hence this call asks it again and sees the new answer at once.
  base::Json monitor = kMonitorReading;
  monitor["gpu"] = {{"name", "Radeon RX 7800 XT"}, {"util", 90.0}};
  probes.monitor_answer = monitor;
  reading = sample_sensors(state, probes, request);
  EXPECT_EQ(reading["gpu"]["source"], "LibreHardwareMonitor");
  EXPECT_EQ(reading["gpu"]["util"], 90.0);
  // The last key is the hotspot, added after the fields of the monitor's own GPU block.
  EXPECT_EQ((--reading["gpu"].end()).key(), "hotspot");

  // Without the GPU flag no card is reported, but the hotspot from the monitor still goes into the
  // block.
  request.gpu = false;
  reading = sample_sensors(state, probes, request);
  EXPECT_EQ(reading["gpu"], base::Json({{"available", false}, {"hotspot", 80.0}}));
}

// With an NVIDIA card the counters add only the engine split, read while the overlay shows it.
TEST(SampleSensors, AnNvidiaCardGetsTheEngineSplitOnlyWhileTheOverlayShowsIt) {
  SensorSamplerState state;
  FakeProbes probes;
  probes.gpu_answer = base::Json{
      {"util", 12.0}, {"vram_used", 1e9}, {"eng", {{"3d", 91.5}, {"encode", 14.0}, {"decode", 0.0}}}};
  // Loaded and named but without readings, so any number in "util" or "vram_used" would have to
  // come from the counters.
  sys::Nvml card;
  card.loaded = true;
  card.gpu_name = "NVIDIA GeForce RTX 4070";
  SensorRequest request = request_all();
  request.nvml = &card;

  base::Json gpu = sample_sensors(state, probes, request)["gpu"];
  EXPECT_TRUE(probes.gpu_filters.empty());
  EXPECT_FALSE(gpu.contains("eng"));

  // From here the counters are queried once. Only their "eng" part is taken over: their 12.0 and
  // 1e9 must not appear.
  request.gpu_engines_shown = true;
  gpu = sample_sensors(state, probes, request)["gpu"];
  EXPECT_EQ(probes.gpu_filters.size(), 1u);
  EXPECT_EQ(gpu["eng"], probes.gpu_answer->at("eng"));
  EXPECT_EQ(gpu["name"], "NVIDIA GeForce RTX 4070");
  EXPECT_TRUE(gpu["util"].is_null()) << "the card's own reading stays, not the counters'";
  EXPECT_TRUE(gpu["vram_used"].is_null());
}

TEST(SampleSensors, TheRunningGameAndItsMemory) {
  SensorSamplerState state;
  FakeProbes probes;
  std::optional<CaptureTarget> game =
      CaptureTarget{.exe = "BF6.exe", .info = {{"title", "Battlefield 6"}}, .detected_at = 1000, .pid = 42};
  core::ProcInfo process{
      .name = "BF6.exe", .working_set = 3000, .private_bytes = 0, .pid = 42, .thread_count = 90};
  const std::vector<core::ProcInfo> list{process};
  // Keyed by the same pid 42 as the game and its process row; that pid joins the three. The
  // request holds pointers to `game` and `cpu`, so both must outlive the calls.
  const std::unordered_map<std::uint32_t, double> cpu{{42, 31.5}};
  SensorRequest request = request_all();
  request.game = &game;
  request.processes = list;
  request.process_cpu = &cpu;
  // Uptime is the current time less the detection time: 1012.5 - 1000 = 12.5.
  request.now = 1012.5;
  const base::Json reading = sample_sensors(state, probes, request);
  EXPECT_EQ(base::json_compact(reading["game"]),
            R"({"running":true,"name":"BF6.exe","pid":42,"title":"Battlefield 6","main":null,"path":null,)"
            R"("cpu":31.5,"threads":90,"uptime":12.5,"no_fps":true})");
  // The game's memory is the working set of 3000, not the private bytes, which are 0 here.
  EXPECT_EQ(reading["ram"]["game"], 3000);

  request.processes = {};  // the game's pid left the list
  EXPECT_EQ(sample_sensors(state, probes, request)["game"], base::Json({{"running", false}}));
}

}  // namespace
}  // namespace vq::engine
