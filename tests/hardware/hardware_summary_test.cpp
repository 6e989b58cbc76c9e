/*
 * Checks the turning of a hardware profile into labelled lines of Spanish text, and the list of
 * changes between two profiles, which uses the same labels. One full profile covers order, naming
 * and formatting, and small ones cover missing, zero and false values. The last test compares
 * profiles, including a reading in which some parts could not be read.
 */
#include "hardware/hardware_summary.h"

#include <gtest/gtest.h>

#include <map>

#include "base/json.h"

namespace vq::hardware {
namespace {

using base::Json;

// Looks rows up by label, which loses their order; tests that care about order use system_summary
// directly. A row whose text is not a string makes get throw and fails the test.
std::map<std::string, std::string> rows_of(const Json& profile) {
  std::map<std::string, std::string> out;
  for (const SummaryRow& row : system_summary(profile)) out[row.label] = row.text.get<std::string>();
  return out;
}

Json profile_with_ram(Json ram) { return {{"ram", std::move(ram)}}; }

TEST(HardwareSummary, RowsOfAProfile) {
  const Json profile = {
      {"os", {{"caption", "Microsoft Windows 11 Pro"}, {"display", nullptr}, {"build", "22631"}}},
      {"cpu", {{"name", "AMD Ryzen 7 7800X3D 8-Core Processor"}, {"cores", 8}, {"threads", 16}}},
      {"gpu",
       {{"name", "AMD Radeon RX 7800 XT"},
        {"driver", "31.0.24033.1003"},
        {"vram_gb", 16.0},
        {"pcie", nullptr}}},
      {"ram",
       {{"gb", 32},
        {"type", "DDR5"},
        {"speed", 6000},
        {"modules", 2},
        {"items",
         Json::array(
             {{{"slot", "DIMM_A2"}, {"gb", 16}, {"speed", 6000}, {"maker", "G Skill"}, {"part", nullptr}},
              {{"gb", 16}, {"speed", 6000}, {"maker", ""}, {"part", "F5-6000J3038F16G"}},
              {{"slot", ""}, {"gb", 16}, {"speed", 6000}}})}}},
      {"board",
       {{"maker", "Micro-Star International Co., Ltd."},
        {"product", "MAG B650 TOMAHAWK WIFI (MS-7D75)"},
        {"bios", "1.A0"},
        {"bios_date", ""}}},
      {"disks", Json::array({{{"name", "WD_BLACK SN850X 2000GB"},
                              {"bus", "NVMe"},
                              {"media", "SSD"},
                              {"size", 1000204886016LL},
                              {"health", "Healthy"}},
                             {{"name", "Viejo"}, {"size", "no sé"}}})},
      {"monitors",
       Json::array({{{"name", "LG ULTRAGEAR"},
                     {"res", "2560×1440"},
                     {"hz", 144},
                     {"max_hz", 165.0},
                     {"hdr", true},
                     {"vrr", true}},
                    {{"name", "LG ULTRAGEAR"}, {"res", "1920×1080"}, {"hz", 60}, {"max_hz", 60}}})},
      {"net", Json::array({{{"name", "Ethernet"}, {"desc", "Realtek PCIe 2.5GbE"}, {"speed", "2.5 Gbps"}}})},
      {"cod", Json::array(
                  {{{"exes",
                     Json::array({{{"exe", "cod.exe"}, {"title", "Modern Warfare 4"}, {"version", "9.2.3.4"}},
                                  {{"exe", "cod24.exe"}, {"title", ""}, {"version", nullptr}}})}}})},
  };
  // The rows come in a fixed order of their own: the board is near the end of the profile but
  // follows Windows here. Null values, such as the display version and the PCIe link, make no row.
  const std::vector<SummaryRow> rows = system_summary(profile);
  std::vector<std::string> labels;
  for (const SummaryRow& row : rows) labels.push_back(row.label);
  // A memory module is labelled by its slot, or by its position counted from 1 when the slot is
  // missing or empty, hence RAM 2 and RAM 3.
  EXPECT_EQ(labels, (std::vector<std::string>{"Windows", "Compilación de Windows", "Placa base", "BIOS",
                                              "Procesador", "Núcleos / hilos", "Tarjeta gráfica",
                                              "Driver de video", "VRAM", "Memoria RAM", "Módulos de RAM",
                                              "RAM DIMM_A2", "RAM 2", "RAM 3", "Disco WD_BLACK SN850X 2000GB",
                                              "Monitor LG ULTRAGEAR", "Red Ethernet", "Modern Warfare 4"}));
  const auto text = rows_of(profile);
  EXPECT_EQ(text.at("Windows"), "Microsoft Windows 11 Pro");
  // An empty date leaves out the brackets as well.
  EXPECT_EQ(text.at("BIOS"), "1.A0");
  EXPECT_EQ(text.at("Núcleos / hilos"), "8 / 16");
  // The profile holds 16.0 as a floating-point number, and the text keeps its decimal.
  EXPECT_EQ(text.at("VRAM"), "16.0 GB");
  EXPECT_EQ(text.at("Memoria RAM"), "32 GB DDR5 a 6000 MT/s");
  EXPECT_EQ(text.at("RAM DIMM_A2"), "16 GB · 6000 MT/s · G Skill");
  // The empty maker is skipped together with its separator, so no double dot appears.
  EXPECT_EQ(text.at("RAM 2"), "16 GB · 6000 MT/s · F5-6000J3038F16G");
  // Disk sizes are in decimal gigabytes: 1000204886016 bytes give 1000, where units of 2^30 would
  // give 931.
  EXPECT_EQ(text.at("Disco WD_BLACK SN850X 2000GB"), "NVMe · SSD · 1000 GB · salud Healthy");
  // A disk of which nothing is known gives an empty text, which makes no row.
  EXPECT_EQ(text.count("Disco Viejo"), 0u);
  // Two monitors of one name make one row, where the first stood, with the second's text.
  EXPECT_EQ(text.at("Monitor LG ULTRAGEAR"), "1920×1080 a 60 Hz (máx. 60 Hz)");
  EXPECT_EQ(text.at("Red Ethernet"), "Realtek PCIe 2.5GbE · 2.5 Gbps");
  // The executable's title is the label. The second executable has neither a title nor a version
  // and adds no row.
  EXPECT_EQ(text.at("Modern Warfare 4"), "v9.2.3.4");
}

TEST(HardwareSummary, TemplatesAndSkippedValues) {
  EXPECT_TRUE(system_summary(Json("no")).empty());
  EXPECT_TRUE(system_summary(Json::object()).empty());
  // A missing type leaves its place in the template empty, hence the two spaces, while a missing
  // speed is written as a question mark.
  EXPECT_EQ(rows_of(profile_with_ram({{"gb", 16}, {"speed", 3200}})).at("Memoria RAM"), "16 GB  a 3200 MT/s");
  EXPECT_EQ(rows_of(profile_with_ram({{"gb", 16}, {"type", "DDR4"}})).at("Memoria RAM"),
            "16 GB DDR4 a ? MT/s");
  // Zero is not treated alike everywhere: it suppresses the memory row, but zero modules is a
  // value worth showing.
  EXPECT_EQ(rows_of(profile_with_ram({{"gb", 0}, {"modules", 0}})),
            (std::map<std::string, std::string>{{"Módulos de RAM", "0"}}));
  // Both numbers are needed; zero cores drop the row although the threads are known.
  EXPECT_EQ(rows_of({{"cpu", {{"cores", 0}, {"threads", 8}}}}).count("Núcleos / hilos"), 0u);
  EXPECT_EQ(rows_of({{"board", {{"bios", "F12"}, {"bios_date", "2024-01-05"}}}}).at("BIOS"),
            "F12 (2024-01-05)");
  // False counts as no BIOS version, yet as a Windows build it is a value and is written as No.
  EXPECT_EQ(rows_of({{"board", {{"bios", false}}}}).count("BIOS"), 0u);
  EXPECT_EQ(rows_of({{"os", {{"build", false}}}}).at("Compilación de Windows"), "No");

  std::vector<SummaryRow> rows;
  // An empty list, an empty string and null add nothing. An empty object does add a row, with its
  // JSON text.
  set_summary_row(rows, "a", Json::array());
  set_summary_row(rows, "a", "");
  set_summary_row(rows, "a", nullptr);
  EXPECT_TRUE(rows.empty());
  set_summary_row(rows, "a", Json::object());
  EXPECT_EQ(rows[0].text, "{}");
  // Null, zero and the empty string are left out before joining, so no separator is left over.
  EXPECT_EQ(join_present(" · ", {nullptr, "x", 0, 2.0, ""}), "x · 2.0");
}

TEST(HardwareSummary, ChangesBetweenTwoProfiles) {
  const Json before = {
      {"cpu", {{"name", "Intel(R) Core(TM) i5-12400F"}}},
      {"disks", Json::array({{{"name", "Viejo"}, {"media", "HDD"}}})},
      {"monitors", Json::array({{{"name", "A"}, {"res", "1920×1080"}, {"hz", 144}, {"max_hz", 144}}})}};
  // Equal profiles give an empty list, not null.
  EXPECT_EQ(hardware_changes(before, before), Json::array());

  Json after = before;
  after["cpu"]["name"] = "Intel(R) Core(TM) i7-14700K";
  after["disks"] = Json::array({{{"name", "Nuevo"}, {"media", "SSD"}}});
  after["monitors"].push_back({{"name", "B"}, {"res", "2560×1440"}, {"hz", 240}, {"max_hz", 240}});
  // Rows of the first profile that changed or went away come first, then rows found just in the
  // second. A vanished row has a fixed Spanish text as its new value, and an added one has a dash
  // as its old value. Monitor A is the same in both and is not listed.
  EXPECT_EQ(
      hardware_changes(before, after),
      Json::array({{{"what", "Procesador"},
                    {"old", "Intel(R) Core(TM) i5-12400F"},
                    {"new", "Intel(R) Core(TM) i7-14700K"}},
                   {{"what", "Disco Viejo"}, {"old", "HDD"}, {"new", "(ya no está)"}},
                   {{"what", "Disco Nuevo"}, {"old", "—"}, {"new", "SSD"}},
                   {{"what", "Monitor B"}, {"old", "—"}, {"new", "2560×1440 a 240 Hz (máx. 240 Hz)"}}}));

  // A reading in which Windows gave no memory and no disk while the processor was found: those parts
  // are not read, not gone.
  const Json with_memory = {{"cpu", {{"name", "X"}}},
                            {"ram", {{"gb", 16}, {"modules", 2}}},
                            {"disks", Json::array({{{"name", "Viejo"}, {"media", "HDD"}}})}};
  const Json unread = {{"cpu", {{"name", "X"}}}, {"ram", {{"gb", 0}}}, {"disks", Json::array()}};
  // The row with the module count disappears along with the memory here, and that must not be
  // reported as a change either.
  EXPECT_EQ(hardware_changes(with_memory, unread), Json::array());
  // Zero is replaced by an empty object, but a non-empty array passes through unchanged, so the
  // result is not certain to be an object.
  EXPECT_EQ(or_empty_object(0), Json::object());
  EXPECT_EQ(or_empty_object(Json::array({1})), Json::array({1}));
}

}  // namespace
}  // namespace vq::hardware
