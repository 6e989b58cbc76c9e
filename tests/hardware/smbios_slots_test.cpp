/*
 * Builds small SMBIOS tables byte by byte and checks which PCIe slots the parser finds in them. A
 * table reaches the parser either directly as bytes or as base64 text inside a JSON value, the way
 * the probe delivers it. The helpers nest: slot_structure makes one slot, table wraps slots
 * between a BIOS structure and the end marker, and base64 encodes the result.
 */
#include "hardware/smbios_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::hardware {
namespace {

using base::Json;
using Bytes = std::vector<std::uint8_t>;

// One System Slots structure of 17 bytes with its designation string.
Bytes slot_structure(std::uint8_t type, std::uint8_t bus_width, std::uint8_t usage, std::uint8_t bus,
                     const std::string& name) {
  // The second byte is the length of the fixed part and must match the 17 bytes listed here,
  // because the strings begin right after it. The fifth byte is the number of the name string, 0
  // meaning no name.
  Bytes s{9,    17,        0x10,  0x00, static_cast<std::uint8_t>(name.empty() ? 0 : 1),
          type, bus_width, usage, 1,    0,
          0,    0x0C,      0x01,  0,    0,
          bus,  0};
  s.insert(s.end(), name.begin(), name.end());
  if (!name.empty()) s.push_back(0);
  s.push_back(0);
  // The strings end with an empty one, so two zero bytes close the structure even when it has no
  // name.
  if (name.empty()) s.push_back(0);
  return s;
}

Bytes table(std::initializer_list<Bytes> structures) {
  Bytes out = {0, 24, 0, 0, 1, 2, 0, 0xF0, 0,   0x80, 0,   0,   0,   0,   0, 0,
               0, 0,  0, 0, 0, 0, 0, 0,    'V', 'e',  'n', 'd', 'o', 'r', 0, 0};  // a BIOS structure first
  for (const Bytes& s : structures) out.insert(out.end(), s.begin(), s.end());
  // Type 127 marks the end of the table; its 4 bytes are a bare header, followed by the two
  // closing zeros.
  const Bytes end = {127, 4, 0xFF, 0xFF, 0, 0};
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

std::string base64(const Bytes& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes make 24 bits, read back as four groups of 6; missing bytes count as 0 and their
    // characters become '='. For "Ma", n is 0x4D6100, whose groups 19, 22 and 4 give "TWE", then
    // '='.
    const std::uint32_t n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

TEST(SmbiosSlots, PcieSlotTypesByGeneration) {
  struct Case {
    std::uint8_t type;
    int gen;
    std::optional<int> width;
  };
  // Generation 4 starts at 0xB8: 0xB7 is unassigned, so a Gen 4 x16 slot (0xBD) is not read as Gen 5.
  const Case cases[] = {{0xA5, 1, std::nullopt}, {0xAA, 1, 16},           {0xAB, 2, std::nullopt},
                        {0xB0, 2, 16},           {0xB6, 3, 16},           {0xB8, 4, std::nullopt},
                        {0xBD, 4, 16},           {0xBE, 5, std::nullopt}, {0xC3, 5, 16},
                        {0xC4, 6, std::nullopt}};
  for (const Case& c : cases) {
    // Bus width 0x02 names no lane count, so the width can only come from the slot type, and stays
    // empty where the type has none.
    const auto slots = parse_smbios_slots(table({slot_structure(c.type, 0x02, 3, 1, "PCIEX16")}));
    ASSERT_EQ(slots.size(), 1u) << int(c.type);
    EXPECT_EQ(slots[0].gen, c.gen) << int(c.type);
    EXPECT_EQ(slots[0].width, c.width) << int(c.type);
  }
  // These types lie just outside the PCIe ranges or in the gap between them. A valid x16 bus width
  // does not make them PCIe slots.
  for (const std::uint8_t other : {0x06, 0xA4, 0xB7, 0xC5}) {
    EXPECT_TRUE(parse_smbios_slots(table({slot_structure(other, 0x0D, 3, 1, "X")})).empty()) << int(other);
  }
}

TEST(SmbiosSlots, WidthUsageBusAndNames) {
  const auto slots = parse_smbios_slots(table({
      slot_structure(0xBD, 0x0B, 4, 1, " PCIEX16_1 "),  // bus width x8 wins over the type's x16
      slot_structure(0xB6, 0x0D, 3, 4, ""),
      slot_structure(0xB2, 0x01, 5, 7, "M2\xB0"),
  }));
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(pcie_slot_json(slots[0]).dump(),
            R"({"name":"PCIEX16_1","gen":4,"width":8,"usage":"en uso","bus":1})");
  // A slot without a name is numbered by its place among the slots; the BIOS structure before them
  // is not counted.
  EXPECT_EQ(pcie_slot_json(slots[1]).dump(),
            R"({"name":"Slot 2","gen":3,"width":16,"usage":"libre","bus":4})");
  // 0xB0 alone is not valid UTF-8, so it becomes the replacement character, three bytes long, and
  // the name can go into JSON.
  EXPECT_EQ(slots[2].name, "M2\xEF\xBF\xBD");
  EXPECT_EQ(slots[2].width, 1);
  EXPECT_EQ(slots[2].usage, "no disponible");
}

TEST(SmbiosSlots, Base64OfTheProbe) {
  const Bytes one = table({slot_structure(0xBD, 0x0D, 3, 1, "PCIEX16")});
  const std::string text = base64(one);
  EXPECT_EQ(smbios_slots_of(Json(text)).size(), 1u);
  std::string noisy = text;
  noisy.insert(10, "\r\n ");
  noisy.insert(0, "=");
  // Line breaks, spaces and an '=' before any data are skipped.
  EXPECT_EQ(decode_base64(noisy), one);
  EXPECT_EQ(decode_base64("TWE="), (Bytes{'M', 'a'}));
  EXPECT_EQ(decode_base64("TWE=garbage after"), (Bytes{'M', 'a'}));
  EXPECT_EQ(decode_base64("TQ=="), (Bytes{'M'}));
  // One character of data after a full group needs two '=' signs; incomplete padding rejects the
  // whole text instead of returning part of it.
  EXPECT_EQ(decode_base64("TQ="), std::nullopt);
  EXPECT_EQ(decode_base64("TWE"), std::nullopt);
  EXPECT_TRUE(smbios_slots_of(Json(42)).empty());
  EXPECT_TRUE(smbios_slots_of(Json("TWE")).empty());
  EXPECT_TRUE(smbios_slots_of(Json()).empty());
}

TEST(SmbiosSlots, TruncatedTablesKeepTheSlotsReadSoFar) {
  const Bytes two =
      table({slot_structure(0xBD, 0x0D, 4, 1, "PCIEX16_1"), slot_structure(0xB6, 0x0D, 3, 4, "PCIEX16_2")});
  std::size_t last = 0;
  for (std::size_t length = 0; length <= two.size(); ++length) {
    const auto slots = parse_smbios_slots(std::span<const std::uint8_t>(two.data(), length));
    // Cutting the table one byte later may add a slot but must not lose one already found.
    EXPECT_GE(slots.size(), last) << length;
    last = slots.size();
  }
  EXPECT_EQ(last, 2u);
  // A walk that starts inside a structure ends when its length byte is below 4.
  EXPECT_TRUE(parse_smbios_slots(Bytes{9, 2, 0, 0, 0, 0}).empty());
  // A structure longer than the data ends the walk.
  EXPECT_TRUE(parse_smbios_slots(Bytes{9, 40, 0, 0, 0xBD, 0x0D, 3}).empty());
}

}  // namespace
}  // namespace vq::hardware
