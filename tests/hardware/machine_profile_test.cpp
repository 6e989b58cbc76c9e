/*
 * Checks how the output of the collection script is combined with display, registry, disk speed
 * and NVIDIA data into one profile. The tests fill a ProfileInputs, call assemble_profile and read
 * the JSON it returns, starting from a complete gaming PC and going on to mistyped, empty and
 * failed readings. Key order and the difference between null, zero and empty are part of what is
 * fixed here. The remaining tests cover the failure messages and the helpers that read microcode,
 * Secure Boot and board texts.
 */
#include "hardware/machine_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"

namespace vq::hardware {
namespace {

using base::Json;

// A double, so products such as 12 * kGiB enter the JSON as floating-point numbers, while other
// sizes in these tests are integers. The profile has to accept both.
constexpr double kGiB = 1073741824.0;

// Gives the keys in the order the object stores them, which lets a test compare order as well as
// presence.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> out;
  for (const auto& [key, value] : object.items()) out.push_back(key);
  return out;
}

// What the collection script prints on a desktop with an integrated and a discrete card.
Json gaming_pc_script() {
  // The data carries irregularities on purpose: names padded with spaces, a graphics card without
  // a name, three memory entries for one card with different case and sizes, volume D listed
  // twice, an empty drive letter, and a string among the disks. The expectations further down
  // depend on each of them, so tidying a value here can make a test pass without checking
  // anything.
  return {
      {"cpu",
       {{"Name", "  13th Gen Intel(R) Core(TM) i7-13700K  "},
        {"Cores", 16},
        {"Threads", 24},
        {"MaxMHz", 3400},
        {"L2", 24576},
        {"L3", 30720},
        {"Socket", "LGA1700"},
        {"Maker", "GenuineIntel"}}},
      {"gpus",
       Json::array(
           {{{"Name", "Intel(R) UHD Graphics 770"}, {"Driver", "31.0.101.4502"}, {"Date", "2023-06-01"}},
            {{"Name", ""}, {"Driver", "x"}},
            {{"Name", "NVIDIA GeForce RTX 4070"}, {"Driver", "31.0.15.5222"}, {"Date", "2024-03-05"}}})},
      {"vram", Json::array({{{"D", "NVIDIA GeForce RTX 4070"}, {"M", 8 * kGiB}},
                            {{"D", "nvidia geforce rtx 4070"}, {"M", 4 * kGiB}},
                            {{"D", "NVIDIA GeForce RTX 4070"}, {"M", 12884901888LL}}})},
      {"mem", Json::array({{{"Slot", "DIMM1"},
                            {"Cap", 17179869184LL},
                            {"Speed", 3600},
                            {"Cfg", 3200},
                            {"Maker", "Kingston"},
                            {"Part", "KF436C18BB/16"},
                            {"Type", 26},
                            {"Volt", 1350}},
                           {{"Slot", "DIMM2"},
                            {"Cap", 17179869184LL},
                            {"Speed", 3200},
                            {"Cfg", 3000},
                            {"Maker", "Kingston"},
                            {"Part", "KF436C18BB/16"},
                            {"Type", 26},
                            {"Volt", 1350}}})},
      {"slots", 4},
      {"board",
       {{"Maker", "ASUSTeK COMPUTER INC."},
        {"Product", "ROG STRIX Z790-F GAMING WIFI"},
        {"Bios", "1663"},
        {"BiosDate", "2023-08-10"},
        {"BiosMaker", "  Default String "},
        {"BoardVer", ""}}},
      {"tpm", {{"Spec", "2.0, 0, 1.59"}, {"On", nullptr}}},
      {"virt", {{"Fw", false}, {"Hv", true}}},
      {"os",
       {{"Caption", "Microsoft Windows 11 Pro"},
        {"Version", "10.0.22631"},
        {"Build", "22631"},
        {"Display", "23H2"},
        {"Boot", "2026-12-28 09:12"},
        {"PC", "GAMER"},
        {"Model", "System Product Name"},
        {"Maker", "ASUS"},
        {"Ram", 34359738368LL}}},
      {"disks", Json::array({{{"Id", "0"},
                              {"Name", " Samsung SSD 980 PRO 1TB "},
                              {"Media", "SSD"},
                              {"Bus", "NVMe"},
                              {"Size", 1000204886016LL},
                              {"Health", "Healthy"},
                              {"Fw", "5B2QGXA7"},
                              {"Temp", 41},
                              {"Wear", 2},
                              {"Hours", 3120},
                              {"Letters", Json::array({"C", "D", ""})}},
                             "not a disk"})},
      {"vols",
       Json::array(
           {{{"L", "D"}, {"Size", 1}, {"Free", 0}, {"Label", "old"}, {"FS", "NTFS"}, {"Type", "Fixed"}},
            {{"L", "C"}, {"Size", 999}, {"Free", 500}, {"Label", "Windows"}, {"FS", "NTFS"}},
            {{"L", "D"}, {"Size", 2}, {"Free", 1}, {"Label", "Juegos"}, {"FS", "NTFS"}}})},
      {"net", Json::array({{{"Name", "Ethernet"},
                            {"Desc", "Intel(R) Ethernet Controller I226-V"},
                            {"Speed", "2.5 Gbps"},
                            {"Ndis", "802.3"},
                            {"Media", "802.3"}}})},
  };
}

// Adds what does not come from the script. The NVIDIA data is left unset, so this machine also
// shows what is reported without that library.
ProfileInputs gaming_pc() {
  ProfileInputs inputs;
  inputs.script = gaming_pc_script();
  inputs.displays = Json::array({{{"name", "\\\\.\\DISPLAY1"},
                                  {"adapter", "NVIDIA GeForce RTX 4070"},
                                  {"primary", true},
                                  {"width", 2560},
                                  {"height", 1440},
                                  {"hz", 165},
                                  {"max_hz", 165}},
                                 {{"name", "\\\\.\\DISPLAY2"},
                                  {"adapter", "NVIDIA GeForce RTX 4070"},
                                  {"primary", false},
                                  {"width", 1920},
                                  {"height", 1080},
                                  {"hz", 60},
                                  {"max_hz", 75}}});
  // Just the first display is described here. The second has to make do with what the display list
  // says about it.
  inputs.devices = {{"items", Json::array({{{"device", "\\\\.\\DISPLAY1"},
                                            {"primary", true},
                                            {"name", "XV272U"},
                                            {"vrr", true},
                                            {"vrr_range", "48–165 Hz"},
                                            {"hdr", true}}})},
                    {"windows_vrr", false}};
  // The disk holds both C and D, but C has no result, so the measurement of D must be the one
  // used.
  inputs.disk_results = {{"D", {{"seq_read", 3300.5}}}, {"C", nullptr}};
  inputs.secure_boot = core::RegDword{1};
  // The revision sits in the upper four bytes, lowest byte first: 2C 01 00 00 is 0x12C.
  inputs.microcode = core::RegBinary{{0, 0, 0, 0, 0x2C, 0x01, 0, 0}};
  inputs.firmware = "UEFI";
  inputs.time = 1766900000.5;
  return inputs;
}

TEST(MachineProfile, KeysAlwaysComeInTheirOrder) {
  // An object, null and a plain string all have to give the same keys in the same order, so
  // readers of a profile need not check whether a key exists.
  for (const Json& script : {gaming_pc_script(), Json(nullptr), Json::object(), Json("oops")}) {
    ProfileInputs inputs;
    inputs.script = script;
    const Json profile = assemble_profile(inputs);
    EXPECT_EQ(keys(profile), (std::vector<std::string>{"pc", "os", "cpu", "gpu", "ram", "board", "disks",
                                                       "monitors", "net", "cod", "time"}));
    EXPECT_EQ(keys(profile["gpu"]),
              (std::vector<std::string>{"name", "driver", "driver_date", "vram_gb", "pcie", "power_default",
                                        "others", "score", "tier"}));
    EXPECT_EQ(keys(profile["board"]),
              (std::vector<std::string>{"maker", "product", "bios", "bios_date", "bios_maker", "board_rev",
                                        "firmware", "secure_boot", "tpm", "ucode", "virt", "rebar"}));
  }
}

TEST(MachineProfile, AGamingPcReadsAsItIs) {
  // The values below are traced from the literals in gaming_pc_script and gaming_pc.
  const Json profile = assemble_profile(gaming_pc());
  EXPECT_EQ(profile["pc"], Json({{"name", "GAMER"}, {"make", "ASUS"}, {"model", "System Product Name"}}));
  EXPECT_EQ(profile["os"]["display"], "23H2");

  const Json& cpu = profile["cpu"];
  // The spaces around the name in the script are gone.
  EXPECT_EQ(cpu["name"], "13th Gen Intel(R) Core(TM) i7-13700K");
  EXPECT_EQ(cpu["platform"], "LGA1700");
  EXPECT_TRUE(cpu["score"].is_number());
  EXPECT_TRUE(cpu["tier"].is_string());

  const Json& gpu = profile["gpu"];
  // The discrete card is chosen although it is listed last. The integrated one goes to the others,
  // and the entry with an empty name appears nowhere.
  EXPECT_EQ(gpu["name"], "NVIDIA GeForce RTX 4070");
  EXPECT_EQ(gpu["others"], Json::array({"Intel(R) UHD Graphics 770"}));
  EXPECT_EQ(gpu["driver"], "31.0.15.5222");
  EXPECT_EQ(gpu["driver_date"], "2024-03-05");
  // Without the NVIDIA library the last registry entry of exactly that name gives the memory.
  EXPECT_EQ(gpu["vram_gb"], 12.0);
  // Link and default power are null here because no NVIDIA data was given.
  EXPECT_EQ(gpu["pcie"], nullptr);
  EXPECT_EQ(gpu["power_default"], nullptr);

  const Json& ram = profile["ram"];
  // Two modules of 17179869184 bytes are 16 GB each, and the total reported by Windows,
  // 34359738368 bytes, gives the same 32.
  EXPECT_EQ(ram["gb"], 32);
  EXPECT_EQ(ram["type"], "DDR4");
  // The configured speeds are 3200 and 3000, and the whole memory is reported at 3000. The rated
  // speeds are 3600 and 3200, and 3600 is reported.
  EXPECT_EQ(ram["speed"], 3000u);
  EXPECT_EQ(ram["rated"], 3600);
  EXPECT_EQ(ram["modules"], 2u);
  EXPECT_EQ(ram["slots"], 4);
  // A single module keeps its own pair of speeds: the configured one as speed, the other as rated.
  EXPECT_EQ(ram["items"][1], Json({{"slot", "DIMM2"},
                                   {"gb", 16},
                                   {"speed", 3000},
                                   {"rated", 3200},
                                   {"maker", "Kingston"},
                                   {"part", "KF436C18BB/16"}}));
  EXPECT_TRUE(ram["notes"].is_array());

  const Json& board = profile["board"];
  // A maker's filler text counts as no value, as does an empty string, so both fields are null.
  EXPECT_EQ(board["bios_maker"], nullptr);
  EXPECT_EQ(board["board_rev"], nullptr);
  EXPECT_EQ(board["firmware"], "UEFI");
  EXPECT_EQ(board["secure_boot"], true);
  // Just the part before the first comma is kept as the version. The script did not say whether
  // the module is on, and with a version present it is reported as on.
  EXPECT_EQ(board["tpm"], Json({{"spec", "2.0"}, {"on", true}}));
  EXPECT_EQ(board["ucode"], "0x12C");
  // A running hypervisor decides the value even though the firmware flag is false.
  EXPECT_EQ(board["virt"], "hv");
  // Null means not known, which differs from false: the memory window size comes from the NVIDIA
  // data.
  EXPECT_EQ(board["rebar"], nullptr);

  // The string among the disks is skipped and does not become an empty disk.
  ASSERT_EQ(profile["disks"].size(), 1u);
  const Json& disk = profile["disks"][0];
  EXPECT_EQ(keys(disk),
            (std::vector<std::string>{"id", "name", "media", "bus", "size", "health", "fw", "temp", "wear",
                                      "hours", "bench", "vols", "score", "note"}));
  EXPECT_EQ(disk["name"], "Samsung SSD 980 PRO 1TB");
  EXPECT_EQ(disk["bench"], Json({{"seq_read", 3300.5}}));
  // The volumes follow the disk's letters, C then D, and not the script's list, which starts with
  // D. Of the two entries for D the later one wins, and the empty letter adds nothing.
  EXPECT_EQ(
      disk["vols"],
      Json::array({{{"letter", "C"}, {"Size", 999}, {"Free", 500}, {"Label", "Windows"}, {"FS", "NTFS"}},
                   {{"letter", "D"}, {"Size", 2}, {"Free", 1}, {"Label", "Juegos"}, {"FS", "NTFS"}}}));
  // The measured 3300.5 decides the score; the bus type alone would give 9.0.
  EXPECT_EQ(disk["score"], 9.3);
  EXPECT_EQ(disk["note"], "NVMe rápido");

  ASSERT_EQ(profile["monitors"].size(), 2u);
  // The display and its capabilities are joined by the device name, and the monitor's own name
  // replaces that of the adapter.
  EXPECT_EQ(profile["monitors"][0], Json({{"name", "XV272U"},
                                          {"device", "\\\\.\\DISPLAY1"},
                                          {"primary", true},
                                          {"res", "2560×1440"},
                                          {"hz", 165},
                                          {"max_hz", 165},
                                          {"vrr", true},
                                          {"vrr_range", "48–165 Hz"},
                                          {"hdr", true},
                                          {"score", 9.0},
                                          {"note", "Alta frecuencia: ideal para competitivo"}}));
  // A display the capabilities do not know is named by its adapter.
  EXPECT_EQ(profile["monitors"][1]["name"], "NVIDIA GeForce RTX 4070");
  // Nothing is known about this display's variable refresh, so the value is null and not false.
  EXPECT_EQ(profile["monitors"][1]["vrr"], nullptr);

  EXPECT_EQ(profile["net"][0]["score"], 10);
  EXPECT_EQ(profile["time"], 1766900000.5);
}

// Each assignment to nvml replaces the whole object, so a later case does not see values from an
// earlier one.
TEST(MachineProfile, TheNvidiaLibraryGivesMemoryLinkPowerAndResizableBar) {
  ProfileInputs inputs = gaming_pc();
  inputs.nvml = {{"driver", "552.22"},     {"vram_total", 12 * kGiB}, {"bar1_total", 16 * kGiB},
                 {"pcie_width", 16},       {"pcie_gen", 1},           {"pcie_gen_max", 4},
                 {"power_default", 200500}};
  Json gpu = assemble_profile(inputs)["gpu"];
  // The library's driver number replaces the one Windows gives, 31.0.15.5222.
  EXPECT_EQ(gpu["driver"], "552.22");
  EXPECT_EQ(gpu["vram_gb"], 12.0);
  // The link at idle runs at generation 1; the card's own generation is what is reported.
  EXPECT_EQ(gpu["pcie"], "PCIe 4.0 x16");
  // The library reports milliwatts: 200500 becomes 200 whole watts.
  EXPECT_EQ(gpu["power_default"], 200);
  // The window into the card's memory, 16 GiB, covers all of its 12 GiB, so Resizable BAR is on.
  // Further down, 256 MiB against 8 GiB means off.
  EXPECT_EQ(assemble_profile(inputs)["board"]["rebar"], true);

  inputs.nvml = {
      {"pcie_width", 8}, {"pcie_gen", 3}, {"bar1_total", 256 * 1048576.0}, {"vram_total", 8 * kGiB}};
  // Without a maximum generation the current one is used.
  EXPECT_EQ(assemble_profile(inputs)["gpu"]["pcie"], "PCIe 3.0 x8");
  EXPECT_EQ(assemble_profile(inputs)["board"]["rebar"], false);
  // The link text needs both numbers: a width without a generation gives null, and so does a width
  // of zero.
  inputs.nvml = {{"pcie_width", 16}};
  EXPECT_EQ(assemble_profile(inputs)["gpu"]["pcie"], nullptr);
  inputs.nvml = {{"pcie_width", 0}, {"pcie_gen", 4}};
  EXPECT_EQ(assemble_profile(inputs)["gpu"]["pcie"], nullptr);
}

TEST(MachineProfile, MainGraphicsCardByMakerWords) {
  // The cards are all stored before any pointer is taken, because a growing vector moves its
  // elements and would leave earlier pointers dangling. The result is an index, so it stays valid
  // once the lambda's vectors are gone.
  const auto main_of = [](std::initializer_list<const char*> names) {
    std::vector<Json> gpus;
    for (const char* name : names) gpus.push_back({{"Name", name}});
    std::vector<const Json*> pointers;
    for (const Json& gpu : gpus) pointers.push_back(&gpu);
    return main_gpu_index(pointers);
  };
  // Both names contain AMD and Radeon, so the maker alone cannot decide; the RX card must win over
  // the integrated graphics.
  EXPECT_EQ(main_of({"AMD Radeon(TM) Graphics", "AMD Radeon RX 7800 XT"}), 1u);
  EXPECT_EQ(main_of({"Intel(R) Arc(TM) A770", "Microsoft Basic Display Adapter"}), 0u);
  // Integrated graphics still come before the basic display adapter, even when listed second.
  EXPECT_EQ(main_of({"Microsoft Basic Display Adapter", "Intel(R) UHD Graphics"}), 1u);
  // Neither name belongs to a known maker, and the first card is taken.
  EXPECT_EQ(main_of({"Parsec Virtual Display", "Other"}), 0u);
  // With no cards there is no index, and the caller has to handle nullopt.
  EXPECT_EQ(main_of({}), std::nullopt);
}

TEST(MachineProfile, MistypedScriptValuesReadAsNothing) {
  ProfileInputs inputs;
  // Nearly every value has the wrong type, or a container has the wrong shape. None of them may
  // throw; each one reads as if it had not been given. The few valid values, such as memory type
  // 34 and the firmware flag, must still come through.
  inputs.script = {{"cpu", {{"Name", 42}}},
                   {"gpus", "NVIDIA"},
                   {"mem", Json::array({{{"Cap", "16 GB"}, {"Speed", "fast"}, {"Cfg", 0}, {"Type", 34}}, 7})},
                   {"board", Json::array()},
                   {"tpm", {{"Spec", 2}, {"On", false}}},
                   {"virt", {{"Hv", "true"}, {"Fw", true}}},
                   {"disks", {{"Id", 1}, {"Name", nullptr}, {"Letters", "E"}}},
                   {"net", Json::array({nullptr})},
                   {"os", {{"Ram", "lots"}}}};
  // Both registry values exist but have types the readers do not accept for them: a DWORD for the
  // microcode and a string for Secure Boot.
  inputs.microcode = core::RegDword{5};
  inputs.secure_boot = core::RegSz{"1"};
  const Json profile = assemble_profile(inputs);
  // A number is not a name, so the processor name is empty, and without a name there is no score.
  EXPECT_EQ(profile["cpu"]["name"], "");
  EXPECT_EQ(profile["cpu"]["score"], nullptr);
  EXPECT_EQ(profile["gpu"]["name"], nullptr);
  // The text 16 GB is not parsed for its number; the capacity counts as 0.
  EXPECT_EQ(profile["ram"]["gb"], 0);
  EXPECT_EQ(profile["ram"]["type"], "DDR5");
  // There is a module, so the speed is the number 0. With no modules at all it is null, as the
  // test without a script shows.
  EXPECT_EQ(profile["ram"]["speed"], 0u);
  EXPECT_EQ(profile["ram"]["rated"], 0);
  EXPECT_EQ(profile["ram"]["items"][0]["gb"], 0);
  EXPECT_EQ(profile["board"]["maker"], nullptr);
  EXPECT_EQ(profile["board"]["tpm"], nullptr);
  // The hypervisor flag is the string true and not a boolean, so it is ignored and the firmware
  // flag decides.
  EXPECT_EQ(profile["board"]["virt"], true);
  EXPECT_EQ(profile["board"]["ucode"], nullptr);
  EXPECT_EQ(profile["board"]["secure_boot"], nullptr);
  // A single object in place of a list counts as one disk. The nulls in the network list, by
  // contrast, give no adapter.
  ASSERT_EQ(profile["disks"].size(), 1u);
  EXPECT_EQ(profile["disks"][0]["name"], "");
  EXPECT_EQ(profile["disks"][0]["vols"], Json::array());
  EXPECT_EQ(profile["net"], Json::array());
}

TEST(MachineProfile, WithoutTheScriptEveryKeyStillHasItsEmptyValue) {
  ProfileInputs inputs;
  inputs.script = Json::object();
  const Json profile = assemble_profile(inputs);
  EXPECT_EQ(profile["cpu"]["name"], "");
  EXPECT_EQ(profile["cpu"]["platform"], nullptr);
  EXPECT_EQ(profile["gpu"]["others"], Json::array());
  // Score, label and notes are copied from the result itself, so this comparison fixes the other
  // fields and just requires those three to exist.
  EXPECT_EQ(profile["ram"], Json({{"gb", 0},
                                  {"type", "RAM"},
                                  {"speed", nullptr},
                                  {"rated", nullptr},
                                  {"modules", 0u},
                                  {"slots", nullptr},
                                  {"items", Json::array()},
                                  {"score", profile["ram"]["score"]},
                                  {"label", profile["ram"]["label"]},
                                  {"notes", profile["ram"]["notes"]}}));
  EXPECT_EQ(profile["board"]["tpm"], nullptr);
  // Neither flag was given, so the state of virtualization is unknown.
  EXPECT_EQ(profile["board"]["virt"], nullptr);
  EXPECT_EQ(profile["disks"], Json::array());
  EXPECT_EQ(profile["net"], Json::array());
}

// PowerShell ran but every hardware query failed: the script's object has its keys, each field empty.
// Any one of processor, memory or graphics card is enough for a reading of the PC.
TEST(MachineProfile, AReadingWithoutProcessorMemoryOrGraphicsCardFoundNoParts) {
  // Text fields are empty strings and lists are null, so the test has to tell an empty value from
  // a missing key. The three variants below each fill in exactly one part.
  const Json failed_queries = Json::parse(R"({"cpu":{"Name":"","Cores":null},"gpus":null,"vram":null,
      "mem":null,"slots":null,"board":{"Maker":"","Bios":""},"os":{"Caption":"","PC":"","Ram":0},
      "disks":null,"vols":null,"net":null})");
  struct Case {
    const char* what;
    Json script;
    bool found;
  };
  Json only_cpu = failed_queries;
  only_cpu["cpu"]["Name"] = "AMD Ryzen 5 7600";
  Json only_memory = failed_queries;
  // The module list stays null; the total that Windows reports, here 16 GiB, is enough to count as
  // memory.
  only_memory["os"]["Ram"] = 17179869184;
  Json only_gpu = failed_queries;
  only_gpu["gpus"] = Json::array({{{"Name", "AMD Radeon RX 7600"}}});
  const Case cases[] = {
      {"no script", Json::object(), false}, {"failed queries", failed_queries, false},
      {"a processor", only_cpu, true},      {"memory", only_memory, true},
      {"a graphics card", only_gpu, true},
  };
  for (const Case& c : cases) {
    ProfileInputs inputs;
    inputs.script = c.script;
    EXPECT_EQ(profile_found_parts(assemble_profile(inputs)), c.found) << c.what;
  }
  // The message is compared in full because it is the text meant for the user, not a code.
  EXPECT_EQ(no_parts_failure(),
            "Windows no dio los datos de tu equipo: sus consultas no encontraron procesador, memoria ni "
            "tarjeta gráfica.");
}

// A script that gave nothing is told as Windows failing, in Windows' own words when it printed any.
TEST(MachineProfile, AScriptThatGaveNothingSaysWhy) {
  struct Case {
    // The exit code of the script. A value of -1 does not settle the reason: with printed text
    // that text is given, and with none the message speaks of the 90 seconds without an answer.
    int code;
    std::string printed;
    std::string expected;
  };
  const std::string prefix = "Windows no dio los datos de tu equipo: ";
  // The first line that is not blank is quoted, without its line ending; the second case has two
  // blank lines before it and a location line after it. Output of nothing but white space counts
  // as none, so exit code 0 then gives the message about ending without data.
  const std::vector<Case> cases{
      {-1, "El sistema no puede encontrar el archivo especificado.\r\n",
       "El sistema no puede encontrar el archivo especificado."},
      {1, "\r\n  \nGet-CimInstance : Acceso denegado.\r\nEn línea: 1 Carácter: 1\r\n",
       "Get-CimInstance : Acceso denegado."},
      {-1, "", "PowerShell no respondió en 90 segundos."},
      {0, " \r\n", "PowerShell terminó sin dar datos."},
  };
  for (const Case& c : cases) EXPECT_EQ(script_failure(c.code, c.printed), prefix + c.expected) << c.printed;
  // A long line is cut on a character boundary, never inside one.
  const std::string long_line = std::string(239, 'x') + "ñandú";
  // The ñ takes two bytes in UTF-8, the 240th and 241st of the line. A cut after 240 bytes would
  // split it, so the whole letter is dropped and the ellipsis follows the 239 letters before it.
  const std::string cut = script_failure(1, long_line);
  EXPECT_EQ(cut, prefix + std::string(239, 'x') + "…");
}

TEST(MachineProfile, RegistryFactsAndBoardTexts) {
  using core::RegBinary;
  using core::RegQword;
  // All bytes zero means no revision, not revision 0.
  EXPECT_EQ(microcode_revision(RegBinary{{0, 0, 0, 0, 0, 0, 0, 0}}), std::nullopt);
  // The upper four bytes are zero here, so the lower four are used.
  EXPECT_EQ(microcode_revision(RegBinary{{0xB4, 0, 0, 0, 0, 0, 0, 0}}), 0xB4u);
  // Five bytes are too few for an upper half; the first four are read, lowest byte first, which
  // gives 0x112.
  EXPECT_EQ(microcode_revision(RegBinary{{0x12, 0x01, 0, 0, 0}}), 0x112u);
  // Fewer than four bytes cannot hold a revision.
  EXPECT_EQ(microcode_revision(RegBinary{{1, 2, 3}}), std::nullopt);
  // The same rule for a 64-bit value: the upper 32 bits hold 0x12C, and in the next case they are
  // zero and the lower ones count.
  EXPECT_EQ(microcode_revision(RegQword{0x0000012C00000000ULL}), 0x12Cu);
  EXPECT_EQ(microcode_revision(RegQword{0x00000000000000F0ULL}), 0xF0u);
  EXPECT_EQ(microcode_revision(std::nullopt), std::nullopt);
  // Zero is a definite off, unlike a value that is missing or of the wrong type.
  EXPECT_EQ(secure_boot_enabled(core::RegDword{0}), false);
  EXPECT_EQ(secure_boot_enabled(RegQword{1}), true);
  // The filler text is recognized after trimming and in any case.
  EXPECT_EQ(clean_smbios_text(" DEFAULT string "), std::nullopt);
  EXPECT_EQ(clean_smbios_text(" Rev 1.xx "), "Rev 1.xx");
  EXPECT_EQ(clean_smbios_text(3), std::nullopt);
  // A letter without a matching volume adds no entry.
  EXPECT_EQ(disk_volumes({"Z"}, Json::array()), Json::array());
}

}  // namespace
}  // namespace vq::hardware
