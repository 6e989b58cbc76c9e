/*
 * Checks how the link between a graphics card and its slot is judged from three sources: what
 * Windows reports for the chain of devices, what NVML reads from the card, and the SMBIOS list of
 * slots. gpu_pcie_link merges the first two into one record, and pcie_slots_report turns the
 * findings into a row with a status, a value and advice. The helpers build those inputs, down to
 * the Base64 text for SMBIOS. The later tests call the lower-level functions directly.
 */
#include "hardware/pcie_slots_report.h"

#include <gtest/gtest.h>

#include "hardware/gpu_pcie_link.h"

namespace vq::hardware {
namespace {

using base::Json;
using Bytes = std::vector<std::uint8_t>;

// The current speed is the same for each device; tests vary the maximum, which is what the
// reported generation follows.
Json device(const char* id, Json cur, Json max, Json max_speed, const char* loc = "") {
  return {{"Id", id},    {"Cur", std::move(cur)},          {"Max", std::move(max)},
          {"CurSpd", 4}, {"MaxSpd", std::move(max_speed)}, {"Loc", loc}};
}

// The SMBIOS text of System Slots structures {type, bus width, usage, bus, name}.
struct SlotSpec {
  std::uint8_t type;
  std::uint8_t bus_width;
  std::uint8_t usage;
  std::uint8_t bus;
  std::string name;
};
std::string smbios(std::initializer_list<SlotSpec> slots) {
  Bytes bytes;
  for (const SlotSpec& s : slots) {
    // The 17 is the length of this fixed part and must match the number of bytes in head, because
    // the strings start right after it. The 1 at offset 4 says that the slot's name is the first
    // string.
    const Bytes head{9, 17, 0x10, 0, 1, s.type, s.bus_width, s.usage, 1, 0, 0, 0x0C, 1, 0, 0, s.bus, 0};
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), s.name.begin(), s.name.end());
    // One zero ends the name and the second ends the string list; without the second, the next
    // structure would be read as more strings.
    bytes.push_back(0);
    bytes.push_back(0);
  }
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes become four characters of six bits: the first bytes 9, 17, 16 make 0x091110,
    // which splits into 2, 17, 4, 16 and gives CREQ. Missing bytes count as zero here and become =
    // signs below; the 28 bytes of one slot named PCIEX16_1 end in two of them.
    const std::uint32_t n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

std::vector<Json> report(const Json& probe, const Json& nvml = Json::object()) {
  std::vector<Json> rows;
  pcie_slots_report(probe, rows, nvml);
  return rows;
}

// The number after VEN_ matters: a bridge with the card's own vendor belongs to the card, and the
// first device of another vendor is taken as the port.
constexpr const char* kRadeon = "PCI\\VEN_1002&DEV_744C&SUBSYS_0E3A1002";
constexpr const char* kAmdPort = "PCI\\VEN_1022&DEV_14DB";
constexpr const char* kNvidia = "PCI\\VEN_10DE&DEV_2684";

TEST(PcieSlotsReport, RadeonBehindItsOwnBridgeIsReadAtTheTopBridge) {
  // The card itself reads x16, but its top bridge reads x8, and that is the link to the slot, so
  // cur is 8. The text entry in the chain is skipped, and bus 3 comes from the card's location.
  const Json probe{
      {"gpulink",
       Json::array({Json{{"Name", "AMD Radeon RX 7900 XTX"},
                         {"Chain", Json::array({device(kRadeon, 16, 16, 4, "PCI bus 3, device 0, function 0"),
                                                device("PCI\\VEN_1002&DEV_1479", 16, 16, 4),
                                                device("PCI\\VEN_1002&DEV_1478", 8, 16, 4), "noise",
                                                device(kAmdPort, 16, 16, 4)})}}})}};
  const auto link = gpu_pcie_link(probe, Json::object());
  ASSERT_TRUE(link);
  EXPECT_EQ(
      link->dump(),
      R"({"cur":8,"win_cur":8,"gpu_max":16,"port_max":16,"gpu_gen":4,"port_gen":4,"bus":3,"internal":true,)"
      R"("nv_cur":null,"nv_max":null})");
  const auto rows = report(probe);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["id"], "pcie");
  EXPECT_EQ(rows[0]["cat"], "Gráficos y pantalla");
  EXPECT_EQ(rows[0]["name"], "Enlace PCIe de la GPU");
  // x8 at generation 4 is treated as enough bandwidth, so the row is informative and asks for no
  // action although the slot offers x16.
  EXPECT_EQ(rows[0]["status"], "gray");
  EXPECT_EQ(rows[0]["value"], "x8 · PCIe 4.0");
  EXPECT_EQ(rows[0]["rec"], "Ancho de banda óptimo (x8 Gen 4/5)");
  EXPECT_EQ(rows[0]["action"], nullptr);
  const std::string detail = rows[0]["detail"].get<std::string>();
  EXPECT_TRUE(
      detail.starts_with("Informativo (no afecta tu optimización): tu tarjeta corre a x8 · PCIe 4.0. "))
      << detail;
  EXPECT_NE(detail.find("(Windows reporta x8 y el slot da x16. "), std::string::npos) << detail;
  EXPECT_NE(detail.find(" Lectura: Windows x8/x16 (puente interno de la tarjeta) · slot x16.)"),
            std::string::npos)
      << detail;
}

TEST(PcieSlotsReport, WindowsAloneReadingANarrowLinkAsksForGpuZ) {
  // This record has no chain; the widths and the port's figures sit directly in it. With Windows
  // as the only source, x4 of 16 is a doubt and gives yellow.
  const Json probe{{"gpulink", Json::array({Json{{"Cur", 4},
                                                 {"Max", 16},
                                                 {"MaxSpd", 3},
                                                 {"PortMax", 16},
                                                 {"PortSpd", 3},
                                                 {"Loc", "PCI bus 1, device 0, function 0"}}})}};
  const auto rows = report(probe);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["status"], "yellow");
  EXPECT_EQ(rows[0]["value"], "x4 · PCIe 3.0");
  EXPECT_EQ(rows[0]["rec"], "x16");
  EXPECT_EQ(
      rows[0]["detail"],
      "Windows reporta x4 y el slot da x16. Esta lectura a veces sale más baja que la real; compruébalo con "
      "GPU-Z: en «Bus Interface» pulsa «?» y luego «Start Render Test» (con la tarjeta trabajando debe decir "
      "x16). Si GPU-Z también marca menos: Revisa que esté bien asentada y limpia, que en la BIOS el slot no "
      "esté "
      "forzado a x8 (bifurcación) y si tu placa le quita líneas al slot cuando usas ciertos M.2 (lo dice el "
      "manual). Lectura: Windows x4/x16 · slot x16.");
  // NVML reading the same narrow link makes it red.
  const auto red = report(probe, Json{{"pcie_width", 4}, {"pcie_width_max", 16}});
  EXPECT_EQ(red[0]["status"], "red");
  EXPECT_TRUE(
      red[0]["detail"].get<std::string>().starts_with("La tarjeta está usando x4 pero su slot da x16."));
  EXPECT_TRUE(
      red[0]["detail"].get<std::string>().ends_with(" Lectura: Windows x4/x16 · NVIDIA x4/x16 · slot x16."));
}

TEST(PcieSlotsReport, NvmlWidthOverridesALowWindowsReading) {
  const Json probe{
      {"gpulink", Json::array({Json{{"Chain", Json::array({device(kNvidia, 8, 16, 4, "PCI bus 1"),
                                                           device(kAmdPort, 16, 16, 4)})}}})}};
  // NVML's 16 replaces the 8 from Windows. Its current generation of 1 does not reach the value,
  // which shows 4.0 from the maximums of card and port.
  const auto rows =
      report(probe, Json{{"pcie_width", 16}, {"pcie_width_max", 16}, {"pcie_gen", 1}, {"pcie_gen_max", 4}});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["status"], "green");
  EXPECT_EQ(rows[0]["value"], "x16 · PCIe 4.0");
  EXPECT_EQ(rows[0]["detail"],
            "La tarjeta usa todo el ancho y la velocidad que soporta. Lectura: Windows x8/x16 · NVIDIA "
            "x16/x16 · slot "
            "x16.");
}

TEST(PcieSlotsReport, NvmlOnlyCards) {
  const Json narrow{
      {"pcie_width", 8}, {"pcie_width_max", 16}, {"pcie_gen", 1}, {"pcie_gen_max", 3}, {"pci_bus", 1}};
  // Without a port width nothing proves that the slot could give more, so x8 of 16 is gray.
  const auto gray = report(Json::object(), narrow);
  ASSERT_EQ(gray.size(), 1u);
  EXPECT_EQ(gray[0]["status"], "gray");
  EXPECT_EQ(gray[0]["rec"], "x16 si tu placa lo permite");
  EXPECT_TRUE(
      gray[0]["detail"].get<std::string>().starts_with("Observación: la tarjeta está a x8 y admite x16."));
  EXPECT_TRUE(gray[0]["detail"].get<std::string>().ends_with(" Lectura: NVIDIA x8/x16."));
  const auto full =
      report(Json::object(), Json{{"pcie_width", 16}, {"pcie_width_max", 16}, {"pcie_gen_max", 4}});
  EXPECT_EQ(full[0]["status"], "green");
  EXPECT_EQ(full[0]["rec"], "x16");
  // The slot with the card's bus number gives the port width, and the verdict is made as usual: NVML
  // reads the narrow link itself.
  const Json probe{{"smbios", smbios({{0xBD, 0x0D, 4, 1, "PCIEX16_1"}})}};
  // pci_bus 1 matches the slot's bus. The slot is generation 4 and the card 3, and the lower one
  // is shown.
  const auto with_slot = report(probe, narrow);
  EXPECT_EQ(with_slot[0]["status"], "red");
  EXPECT_EQ(with_slot[0]["value"], "x8 · PCIe 3.0");
  EXPECT_TRUE(with_slot[0]["detail"].get<std::string>().starts_with(
      "La tarjeta está usando x8 pero su slot (PCIEX16_1) da x16."));
  EXPECT_TRUE(report(Json::object(), Json{{"pcie_width", 0}}).empty());
  EXPECT_TRUE(report(Json::object()).empty());
}

TEST(PcieSlotsReport, AFasterFreeSlotIsProposed) {
  const Json gpulink = Json::array(
      {Json{{"Chain", Json::array({device(kNvidia, 16, 16, 4, "PCI bus 5"), device(kAmdPort, 16, 16, 3)})}}});
  // Bus 5 ties the card to PCIEX16_2. Usage 3 marks a free slot and 4 one in use, so PCIEX16_1
  // qualifies, while PCIEX4 is free but too narrow.
  const Json probe{{"gpulink", gpulink},
                   {"smbios", smbios({{0xBD, 0x0D, 3, 1, "PCIEX16_1"},
                                      {0xB6, 0x0D, 4, 5, "PCIEX16_2"},
                                      {0xC3, 0x0A, 3, 8, "PCIEX4"}})}};
  const auto rows = report(probe);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["status"], "red");
  EXPECT_EQ(rows[0]["value"], "x16 · PCIe 3.0");
  EXPECT_EQ(rows[0]["rec"], "x16 PCIe 4.0");
  EXPECT_TRUE(rows[0]["detail"].get<std::string>().starts_with(
      "Tu tarjeta admite x16 PCIe 4.0 y está en un slot x16 PCIe 3.0 (PCIEX16_2), pero según la información "
      "de tu "
      "placa hay un slot más rápido: PCIEX16_1 (x16, PCIe 4.0)."));

  Json in_use = probe;
  // A single change, the usage of PCIEX16_1 from 3 to 4, leaves no better free slot and turns the
  // red row green.
  in_use["smbios"] = smbios(
      {{0xBD, 0x0D, 4, 1, "PCIEX16_1"}, {0xB6, 0x0D, 4, 5, "PCIEX16_2"}, {0xC3, 0x0A, 3, 8, "PCIEX4"}});
  const auto green = report(in_use);
  EXPECT_EQ(green[0]["status"], "green");
  EXPECT_EQ(green[0]["rec"], "El máximo de tu placa");
  EXPECT_TRUE(green[0]["detail"].get<std::string>().starts_with(
      "Observación: tu tarjeta admite x16 PCIe 4.0, pero el slot (PCIEX16_2) es x16 PCIe 3.0 y es lo más "
      "rápido"));

  const auto no_list = report(Json{{"gpulink", gpulink}});
  EXPECT_NE(no_list[0]["detail"].get<std::string>().find("No se pudo leer la lista de slots"),
            std::string::npos);
}

TEST(FasterSlots, OnlyWideFreeSlotsThatGiveMore) {
  // Taking a generation 3 lane as 1 and doubling per generation, x16 at 3 is 16. x8 at 4 is also
  // 16, no gain, and x16 at 4 is 32, so index 5 is left. Against x8 at 3, which is 8, indexes 2
  // and 4 win as well; the x4 slot stays out despite its 16, being too narrow. An unknown usage
  // does not rule a slot out.
  const std::vector<PcieSlot> slots{
      {"own", 3, 16, "libre", 1},   {"x4 gen5", 5, 4, "libre", 2},      {"same", 3, 16, "libre", 3},
      {"busy", 4, 16, "en uso", 4}, {"x8 gen4", 4, 8, std::nullopt, 5}, {"x16 gen4", 4, 16, "libre", 6},
  };
  EXPECT_EQ(faster_slots(slots, 0, 16, 3), (std::vector<std::size_t>{5}));
  EXPECT_EQ(faster_slots(slots, 0, 8, 3), (std::vector<std::size_t>{2, 4, 5}));
  EXPECT_EQ(faster_slots(slots, std::nullopt, 16, 3), (std::vector<std::size_t>{5}));
}

TEST(GpuPcieLink, LooseValuesAndUnreadableIds) {
  struct Case {
    Json value;
    std::optional<std::int64_t> number;
  };
  // Fractions are cut toward zero, so -2.5 gives -2, and a number too large is held at the
  // maximum. Text may have blanks around it, a sign and single underscores between digits.
  const Case cases[] = {{16, 16},
                        {16.9, 16},
                        {-2.5, -2},
                        {true, 1},
                        {false, 0},
                        {" +16 ", 16},
                        {"1_000", 1000},
                        {"_16", std::nullopt},
                        {"1__6", std::nullopt},
                        {"16_", std::nullopt},
                        {"x16", std::nullopt},
                        {nullptr, std::nullopt},
                        {Json::array(), std::nullopt},
                        {1e300, std::numeric_limits<std::int64_t>::max()}};
  for (const Case& c : cases) EXPECT_EQ(value_as_int(c.value), c.number) << c.value.dump();

  EXPECT_EQ(pci_vendor_id("pci\\ven_10de&dev_1").id, "10DE");
  EXPECT_EQ(pci_vendor_id("").kind, PciVendor::Kind::none);
  EXPECT_EQ(pci_vendor_id(7).kind, PciVendor::Kind::unreadable);
  // This probe is readable, as the last check on it shows. Each copy spoils one field, and a
  // single unreadable Id or Loc drops the whole link.
  const Json bad_id{{"gpulink", Json::array({Json{{"Chain", Json::array({device(kRadeon, 16, 16, 4)})}}})}};
  Json unreadable = bad_id;
  unreadable["gpulink"][0]["Chain"][0]["Id"] = 5;
  EXPECT_FALSE(gpu_pcie_link(unreadable, Json::object()));
  Json bad_loc = bad_id;
  bad_loc["gpulink"][0]["Chain"][0]["Loc"] = Json::array({1});
  EXPECT_FALSE(gpu_pcie_link(bad_loc, Json::object()));
  EXPECT_TRUE(gpu_pcie_link(bad_id, Json::object()));
  EXPECT_EQ(link_caps_text(16, 4), "x16 PCIe 4.0");
  EXPECT_EQ(link_caps_text(std::nullopt, 4), "PCIe 4.0");
  EXPECT_EQ(link_caps_text(std::nullopt, std::nullopt), "");
}

TEST(GpuPcieLink, TheWidestCardIsChosen) {
  // The largest Max wins among cards with a live link: 32 is passed over because its Cur is 0. Of
  // the two with 16 the first is kept, hence 4.
  const Json probe{{"gpulink", Json::array({Json{{"Cur", 8}, {"Max", 8}}, Json{{"Cur", 0}, {"Max", 32}},
                                            Json{{"Cur", 4}, {"Max", 16}}, Json{{"Cur", 16}, {"Max", 16}}})}};
  EXPECT_EQ((*gpu_pcie_link(probe, Json::object()))["cur"], 4);
}

}  // namespace
}  // namespace vq::hardware
