#include "hardware/cpu_topology.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vq::hardware {
namespace {

using base::Json;

// A topology buffer made record by record, as Windows lays it out.
class TopologyBuffer {
 public:
  TopologyBuffer& core(std::uint64_t mask, std::uint8_t efficiency_class, std::uint16_t group = 0) {
    std::vector<std::uint8_t> record(48, 0);
    put<std::uint32_t>(record, 0, 0);
    put<std::uint32_t>(record, 4, 48);
    record[8] = mask & (mask - 1) ? 1 : 0;  // LTP_PC_SMT
    record[9] = efficiency_class;
    put<std::uint16_t>(record, 30, 1);
    put<std::uint64_t>(record, 32, mask);
    put<std::uint16_t>(record, 40, group);
    append(record);
    return *this;
  }
  TopologyBuffer& cache(std::uint8_t level, std::uint32_t size, std::uint64_t mask, std::uint16_t group = 0) {
    std::vector<std::uint8_t> record(56, 0);
    put<std::uint32_t>(record, 0, 2);
    put<std::uint32_t>(record, 4, 56);
    record[8] = level;
    put<std::uint32_t>(record, 12, size);
    put<std::uint64_t>(record, 40, mask);
    put<std::uint16_t>(record, 48, group);
    append(record);
    return *this;
  }
  // Cores of two logical processors each, starting at logical processor `first`.
  TopologyBuffer& smt_cores(int count, int first, std::uint8_t efficiency_class = 0) {
    for (int i = 0; i < count; ++i) core(std::uint64_t{3} << (first + 2 * i), efficiency_class);
    return *this;
  }
  std::vector<std::uint8_t> bytes;

 private:
  template <class T>
  static void put(std::vector<std::uint8_t>& record, std::size_t at, T value) {
    std::memcpy(record.data() + at, &value, sizeof value);
  }
  void append(const std::vector<std::uint8_t>& record) {
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
};

constexpr std::uint32_t kMb = 1048576;

Json topology(const TopologyBuffer& buffer, std::string_view name, std::optional<std::int64_t> cores = {},
              std::optional<std::int64_t> threads = {}) {
  return cpu_topology_of(std::span<const std::uint8_t>(buffer.bytes), name, cores, threads);
}

TEST(CpuTopology, HybridIntelFromTheModelTableWithoutRecords) {
  const Json t = cpu_topology_of(std::nullopt, "13th Gen Intel(R) Core(TM) i9-13900K", 24, 32);
  EXPECT_EQ(t.dump(),
            R"({"cores":24,"threads":32,"p_cores":8,"e_cores":16,"p_threads":16,"hybrid":true,"ccds":1,)"
            R"("fast_cores":8,"fast_threads":16,"source":"modelo",)"
            R"("note":"Los E-cores son más lentos: el render debe quedarse en los P-cores.","smt":true})");
  const Json ultra =
      cpu_topology_of(std::nullopt, "Intel(R) Core(TM) Ultra 9 285K", std::nullopt, std::nullopt);
  EXPECT_EQ(ultra["cores"], 24);
  EXPECT_EQ(ultra["threads"], 24);
  EXPECT_EQ(ultra["p_threads"], 8);
  EXPECT_EQ(ultra["smt"], false);
}

TEST(CpuTopology, ModelTablesNeedTheMakerWordAndEnoughCores) {
  // A hybrid pattern without "intel" or "core": the caller's counts stand.
  const Json plain = cpu_topology_of(std::nullopt, "Processor 13900", 16, 24);
  EXPECT_EQ(plain["hybrid"], false);
  EXPECT_EQ(plain["p_cores"], 16);
  EXPECT_EQ(plain["p_threads"], 24);
  EXPECT_EQ(plain["note"], "");
  EXPECT_FALSE(plain.contains("ccd_kind"));
  // Eight cores are fewer than two CCDs of eight.
  EXPECT_FALSE(cpu_topology_of(std::nullopt, "AMD Ryzen 9 7950X3D", 8, 16).contains("ccd_kind"));
  // "7950x\b" needs a word end, so 7950X3D takes its own row.
  const Json x3d = cpu_topology_of(std::nullopt, "AMD Ryzen 9 7950X3D 16-Core Processor", 16, 32);
  EXPECT_EQ(x3d["ccd_kind"], "x3d");
  EXPECT_EQ(x3d["fast_cores"], 8);
  EXPECT_EQ(x3d["fast_threads"], 16);
  EXPECT_EQ(x3d["ccds"], 2);
  EXPECT_EQ(x3d["smt"], true);
  const Json plain_ccd = cpu_topology_of(std::nullopt, "AMD Ryzen 9 5900X 12-Core Processor", 12, 12);
  EXPECT_EQ(plain_ccd["ccd_kind"], nullptr);
  EXPECT_EQ(plain_ccd["fast_threads"], 6);
  EXPECT_EQ(plain_ccd["smt"], false);
  EXPECT_EQ(plain_ccd["note"], "Tiene dos CCD: mantener el render en uno evita la latencia entre ellos.");
  EXPECT_EQ(cpu_topology_of(std::nullopt, "AMD Ryzen 9 9950X3D2", 16, 32)["ccd_kind"], "both");
}

TEST(CpuTopology, TwoL3CachesOfDifferentSizesMakeAnX3dProcessor) {
  TopologyBuffer buffer;
  buffer.smt_cores(8, 0)
      .smt_cores(8, 16)
      .cache(3, 96 * kMb, 0xFFFF)
      .cache(3, 32 * kMb, 0xFFFF0000)
      .cache(2, kMb, 0x3);
  const Json t = topology(buffer, "AMD Ryzen 9 7950X3D 16-Core Processor", 16, 32);
  EXPECT_EQ(t["cores"], 16);
  EXPECT_EQ(t["threads"], 32);
  EXPECT_EQ(t["ccds"], 2);
  EXPECT_EQ(t["ccd_kind"], "x3d");
  EXPECT_EQ(t["fast_cores"], 8);
  EXPECT_EQ(t["fast_threads"], 16);
  EXPECT_EQ(t["smt"], true);
  EXPECT_EQ(t["source"], "Windows (núcleos y caché L3)");
  EXPECT_EQ(
      t["note"],
      "Tu CPU tiene 2 bloques de núcleos (CCD) con distinta caché L3: 96 MB y 32 MB. Los hilos más potentes "
      "para el juego son los del CCD con 96 MB (caché 3D).");
}

TEST(CpuTopology, EqualL3CachesAndASingleOne) {
  TopologyBuffer equal;
  equal.smt_cores(8, 0).smt_cores(8, 16).cache(3, 32 * kMb, 0xFFFF).cache(3, 32 * kMb, 0xFFFF0000);
  const Json t = topology(equal, "AMD Ryzen 9 9950X 16-Core Processor");
  EXPECT_EQ(t["ccd_kind"], nullptr);
  EXPECT_EQ(
      t["note"],
      "Tu CPU tiene 2 bloques de núcleos (CCD) iguales: conviene que el render use solo uno para evitar la "
      "latencia entre ellos.");
  EXPECT_EQ(topology(equal, "AMD Ryzen 9 9950X3D2")["ccd_kind"], "both");

  // One L3 and an 8-core X3D: no CCD row applies, nothing about CCDs is said.
  TopologyBuffer single;
  single.smt_cores(8, 0).cache(3, 96 * kMb, 0xFFFF);
  const Json one = topology(single, "AMD Ryzen 7 7800X3D 8-Core Processor");
  EXPECT_EQ(one["ccds"], 1);
  EXPECT_EQ(one["note"], "");
  EXPECT_EQ(one["source"], "Windows");
  EXPECT_FALSE(one.contains("ccd_kind"));
}

TEST(CpuTopology, EfficiencyClassesFromWindows) {
  TopologyBuffer buffer;
  buffer.smt_cores(2, 0, 1).core(0x10, 0).core(0x20, 0).core(0x40, 0);
  const Json t = topology(buffer, "Intel(R) Core(TM) i3-1215U");
  EXPECT_EQ(t["cores"], 5);
  EXPECT_EQ(t["threads"], 7);
  EXPECT_EQ(t["p_cores"], 2);
  EXPECT_EQ(t["e_cores"], 3);
  EXPECT_EQ(t["p_threads"], 4);
  EXPECT_EQ(t["hybrid"], true);
  EXPECT_EQ(t["note"], "Los E-cores son más lentos: el render debe quedarse en los P-cores.");
  EXPECT_EQ(efficiency_mask_of(buffer.bytes), 0x70u);

  TopologyBuffer uniform;
  uniform.smt_cores(4, 0);
  EXPECT_EQ(efficiency_mask_of(uniform.bytes), std::nullopt);
  // Efficiency cores only in another group leave group 0 without any.
  TopologyBuffer other_group;
  other_group.core(0x3, 1).core(0x1, 0, 1);
  EXPECT_EQ(efficiency_mask_of(other_group.bytes), std::nullopt);
}

TEST(CpuTopology, ProcessorsBeyondOneGroupCountEveryGroup) {
  TopologyBuffer buffer;
  for (int i = 0; i < 32; ++i) buffer.core(std::uint64_t{3} << (2 * i), 0, 0);
  for (int i = 0; i < 8; ++i) buffer.core(std::uint64_t{3} << (2 * i), 0, 1);
  const Json t = topology(buffer, "AMD Ryzen Threadripper 7980X");
  EXPECT_EQ(t["cores"], 40);
  EXPECT_EQ(t["threads"], 80);
}

TEST(CpuTopology, TruncatedBuffersKeepWhatWasRead) {
  TopologyBuffer buffer;
  buffer.smt_cores(4, 0).cache(3, 32 * kMb, 0xFF).cache(3, 32 * kMb, 0xFF00);
  for (std::size_t length = 0; length <= buffer.bytes.size(); ++length) {
    const std::vector<std::uint8_t> cut(buffer.bytes.begin(), buffer.bytes.begin() + length);
    const auto cores = parse_core_records(cut);
    (void)parse_l3_records(cut);
    (void)efficiency_mask_of(cut);
    const Json t = cpu_topology_of(std::span<const std::uint8_t>(cut), "AMD Ryzen 5 3600", 6, 12);
    EXPECT_EQ(t.size(), t.contains("ccd_kind") ? 13u : 12u);
    if (cores) {
      EXPECT_LE(cores->size(), 4u);
    }
  }
  // A record of size 0 ends the walk.
  std::vector<std::uint8_t> zero(16, 0);
  EXPECT_EQ(parse_core_records(zero), std::nullopt);
  // A core record cut inside its group affinity has no mask and no threads.
  std::vector<std::uint8_t> head(buffer.bytes.begin(), buffer.bytes.begin() + 40);
  const auto cut_core = parse_core_records(head);
  ASSERT_TRUE(cut_core);
  EXPECT_FALSE(cut_core->front().has_mask);
  EXPECT_EQ(cut_core->front().threads, 0u);
}

TEST(CpuTopologyText, DescribesCoresThreadsAndCcds) {
  EXPECT_EQ(cpu_topology_text(cpu_topology_of(std::nullopt, "13th Gen Intel(R) Core(TM) i9-13900K", 24, 32)),
            "24 núcleos físicos (8 P-cores + 16 E-cores) · 32 hilos (16 en P-cores)");
  EXPECT_EQ(cpu_topology_text(cpu_topology_of(std::nullopt, "AMD Ryzen 9 5950X 16-Core Processor", 16, 32)),
            "16 núcleos físicos · 32 hilos · 2 CCD de 8 núcleos");
  EXPECT_EQ(cpu_topology_text(Json{{"cores", 16}, {"threads", nullptr}, {"ccds", 4}}),
            "16 núcleos físicos · None hilos");
  EXPECT_EQ(cpu_topology_text(Json{{"cores", 8}, {"hybrid", true}}),
            "8 núcleos físicos (None P-cores + None E-cores) · None hilos (None en P-cores)");
  for (const Json& cores : {Json(nullptr), Json(0), Json(7.5), Json("8")}) {
    EXPECT_EQ(cpu_topology_text(Json{{"cores", cores}, {"threads", 8}}), "") << cores.dump();
  }
  EXPECT_EQ(cpu_topology_text(Json::array()), "");
}

}  // namespace
}  // namespace vq::hardware
