/*
 * Checks the rows about memory, simultaneous threads, the page file, the game's disk and the
 * processor. Each test builds a small probe in Json, passes it through memory_facts and
 * rated_memory_speed or straight to a row function, and compares status and text. Many cases sit
 * right at a limit or leave a field out, since missing data must lead to no row or a neutral one
 * and not to a complaint. Only the last test works on a CheckRun, where one call rewrites a row
 * that an earlier one added.
 */
#include "checks/memory_storage_checks.h"

#include <gtest/gtest.h>

namespace vq::checks {
namespace {

using base::Json;

// Bytes in one binary gigabyte, a double so that fractions such as 15.5 * kGiB work.
constexpr double kGiB = 1073741824.0;

// Builds identical modules of 16 GB each (17179869184 bytes). The default type 34 is what the rows
// show as DDR5; the speed is the configured one, not the rated one.
Json modules(int count, const char* part, int speed, int type = 34) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i) {
    list.push_back(Json{{"Capacity", 17179869184},
                        {"ConfiguredClockSpeed", speed},
                        {"SMBIOSMemoryType", type},
                        {"PartNumber", part}});
  }
  return list;
}

TEST(MemoryStorage, InstalledMemoryRoundsToWholeGigabytes) {
  struct Case {
    double gib;
    const char* status;
    const char* value;
  };
  // Windows reports slightly less than is installed, so 31.9 must read as 32 GB and be green.
  // Halves go up: 15.5 becomes 16 and is yellow, while 15.4 becomes 15 and is red.
  for (const Case c :
       {Case{15.5, "yellow", "16 GB"}, Case{31.9, "green", "32 GB"}, Case{15.4, "red", "15 GB"}}) {
    const Json probe{{"cs", Json{{"TotalPhysicalMemory", c.gib * kGiB}}}};
    const auto row = ram_total_row(memory_facts(probe));
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["status"], c.status);
    EXPECT_EQ((*row)["value"], c.value);
  }
  // With no memory reading there is no row at all. For the module count, one is red, three is
  // yellow and four is green.
  EXPECT_FALSE(ram_total_row(memory_facts(Json::object())));
  EXPECT_EQ(ram_channels_row(3)["status"], "yellow");
  EXPECT_EQ(ram_channels_row(1)["status"], "red");
  EXPECT_EQ(ram_channels_row(1)["value"], "1 módulo");
  EXPECT_EQ(ram_channels_row(3)["value"], "3 módulos");
  EXPECT_EQ(ram_channels_row(4)["status"], "green");
}

TEST(MemoryStorage, MemorySpeedAgainstTheRatedSpeed) {
  struct Case {
    Json mem;
    const char* status;
    bool four_module_remark;
  };
  // For the first part number the rated speed is the 6000 inside it: 5800 is close enough, 4800
  // isn't. The last four cases mark two edges, where 2666 and 4800 are yellow and a single MT/s
  // more is green.
  const Case cases[] = {
      {modules(2, "F5-6000J3038F16G", 5800), "green", false},
      {modules(2, "F5-6000J3038F16G", 4800), "yellow", false},
      {modules(4, "F5-6000J3038F16G", 4800), "yellow", true},
      {modules(2, "M378A2K43EB1", 2666, 26), "yellow", false},
      {modules(2, "M378A2K43EB1", 2667, 26), "green", false},
      {modules(2, "M323R2GA3BB0", 4800), "yellow", false},
      {modules(2, "M323R2GA3BB0", 4801), "green", false},
  };
  for (const Case& c : cases) {
    const Json probe{{"mem", c.mem}};
    const Json row = ram_speed_row(memory_facts(probe), rated_memory_speed(probe));
    EXPECT_EQ(row["status"], c.status) << row;
    // The remark about four DDR5 modules must appear in the slow four-module case and nowhere else
    // in the table.
    EXPECT_EQ(row["detail"].get<std::string>().find("4 módulos DDR5") != std::string::npos,
              c.four_module_remark);
  }
  // One module of unknown speed makes the configured speed 0: green when the rated speed is known.
  Json mixed = modules(2, "F5-6000J3038F16G", 6000);
  // Only the second module loses its speed, yet the whole set is then shown as 0 MT/s.
  mixed[1].erase("ConfiguredClockSpeed");
  const Json probe{{"mem", mixed}};
  EXPECT_EQ(ram_speed_row(memory_facts(probe), rated_memory_speed(probe))["status"], "green");
  EXPECT_EQ(ram_speed_row(memory_facts(probe), rated_memory_speed(probe))["value"], "DDR5 0 MT/s");
}

TEST(MemoryStorage, SmtByModel) {
  struct Case {
    const char* cpu;
    int cores;
    int threads;
    bool row;
  };
  // A row is wanted only when threads equal cores on a model that could have more. The i7-9700K,
  // i3-8100, Ryzen 5 3500 and Ultra 7 265K have none to enable, so equal counts are normal there.
  // A 13700K with 24 threads has it on already. The 3500 and 3500U differ by one letter, so the
  // match must not stop at the digits.
  const Case cases[] = {
      {"Intel(R) Core(TM) i7-9700K CPU @ 3.60GHz", 8, 8, false},
      {"Intel(R) Core(TM) i9-9900K CPU @ 3.60GHz", 8, 8, true},
      {"Intel(R) Core(TM) i3-8100 CPU @ 3.60GHz", 4, 4, false},
      {"Intel(R) Core(TM) i5-10400 CPU @ 2.90GHz", 6, 6, true},
      {"13th Gen Intel(R) Core(TM) i7-13700K", 16, 16, true},
      {"13th Gen Intel(R) Core(TM) i7-13700K", 16, 24, false},
      {"AMD Ryzen 5 3500 6-Core Processor", 6, 6, false},
      {"AMD Ryzen 5 3500U with Radeon Vega Mobile Gfx", 4, 4, true},
      {"Intel(R) Core(TM) Ultra 7 265K", 20, 20, false},
  };
  for (const Case& c : cases) {
    const auto row = smt_row(
        c.cpu, Json{{"cpu", Json{{"NumberOfCores", c.cores}, {"NumberOfLogicalProcessors", c.threads}}}});
    EXPECT_EQ(row.has_value(), c.row) << c.cpu;
  }
  // On AMD processors the text must say SMT, the name used there.
  const auto amd = smt_row("AMD Ryzen 5 3500U",
                           Json{{"cpu", Json{{"NumberOfCores", 4}, {"NumberOfLogicalProcessors", 4}}}});
  EXPECT_NE((*amd)["detail"].get<std::string>().find("Tu procesador tiene SMT"), std::string::npos);
}

TEST(MemoryStorage, PageFile) {
  const Json manual{{"pf", Json::array({Json{{"AllocatedBaseSize", 4096}}})},
                    {"cs", Json{{"AutomaticManagedPagefile", false}}}};
  EXPECT_EQ(pagefile_row(manual)["value"], "Manual (4096 MB)");
  // The same page file list is green once Windows manages it, so the automatic flag outweighs the
  // listed size.
  EXPECT_EQ(
      pagefile_row(Json{{"pf", manual["pf"]}, {"cs", Json{{"AutomaticManagedPagefile", true}}}})["status"],
      "green");
  // An empty list is a real answer, no page file, and is red. That differs from a list that is
  // absent.
  EXPECT_EQ(pagefile_row(Json{{"pf", Json::array()}})["status"], "red");
  // A probe that failed as a whole says nothing against the PC.
  EXPECT_EQ(pagefile_row(Json::object())["status"], "gray");
}

TEST(MemoryStorage, TheGameDiskAndItsFreeSpace) {
  const Json probe{{"disks", Json::array({Json{{"Letter", "C"}, {"Media", "SSD"}, {"Bus", "NVMe"}},
                                          Json{{"Letter", "D"}, {"Media", "SSD"}, {"Bus", "SATA"}},
                                          Json{{"Letter", "E"}, {"Media", "HDD"}, {"Bus", "SATA"}},
                                          Json{{"Letter", "F"}, {"Media", "Unspecified"}, {"Bus", "USB"}}})}};
  struct Case {
    const char* folder;
    const char* status;
    const char* value;
  };
  // The drive letter is taken from the folder and matched without regard to case. A network path
  // has no letter, so its disk is unknown and gray, and the row's name has nothing before the
  // colon.
  const Case cases[] = {{"c:\\Juegos\\VQ", "green", "NVMe"},
                        {"D:\\VQ", "green", "SSD SATA"},
                        {"E:\\VQ", "red", "Disco duro mecánico"},
                        {"F:\\VQ", "gray", "Unspecified"},
                        {"\\\\nas\\juegos", "gray", "Desconocido"}};
  for (const Case& c : cases) {
    const Json row = game_disk_row({c.folder}, probe);
    EXPECT_EQ(row["status"], c.status) << c.folder;
    EXPECT_EQ(row["value"], c.value) << c.folder;
  }
  EXPECT_EQ(game_disk_row({"\\\\nas\\juegos"}, probe)["name"], "Disco del juego (:)");
  // No folder at all means that the installation wasn't found, which is told apart from an unknown
  // disk.
  EXPECT_EQ(game_disk_row({}, probe)["value"], "No se encontró la instalación");

  // Exactly 60 GB is still yellow; green needs more. The shown value drops the fraction, so 60.1
  // also reads 60 GB.
  EXPECT_EQ(game_disk_free_row("C", 60 * kGiB)["status"], "yellow");
  EXPECT_EQ(game_disk_free_row("C", 60.1 * kGiB)["status"], "green");
  EXPECT_EQ(game_disk_free_row("C", 25 * kGiB)["status"], "red");
  EXPECT_EQ(game_disk_free_row("C", 60.1 * kGiB)["value"], "60 GB");
}

TEST(MemoryStorage, TheTopologyReplacesTheCpuDetail) {
  CheckRun run;
  run.info["cpu"] = "AMD Ryzen 9 7950X3D";
  // The processor's row has to be in the run before add_topology_note, which replaces the detail
  // of that row. The dereference relies on a processor name being set; the last line shows that an
  // empty name gives no row.
  run.add(*cpu_row(run.info, Json{{"cpu", Json{{"NumberOfCores", 16}}}}));
  // The probe has no thread count, so a question mark stands in for it.
  EXPECT_EQ(run.rows[0]["detail"], "16 núcleos / ? hilos");
  add_topology_note(run, Json{{"cores", 16}, {"threads", 32}, {"ccds", 2}, {"note", "Caché en un CCD"}});
  // The cores per CCD are worked out: 16 cores over 2 CCDs give 8.
  EXPECT_EQ(run.rows[0]["detail"], "16 núcleos físicos · 32 hilos · 2 CCD de 8 núcleos. Caché en un CCD");
  EXPECT_EQ(run.info["cpu_topology"]["cores"], 16);
  EXPECT_FALSE(cpu_row(Json{{"cpu", ""}}, Json::object()));
}

}  // namespace
}  // namespace vq::checks
