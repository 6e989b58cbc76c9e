/*
 * Reads the PCI Express slots out of a raw SMBIOS table. smbios_slots_of decodes the Base64 text
 * and parse_smbios_slots steps through the structures; read_strings collects the strings behind
 * each one and finds where the next begins, and slot_of turns a System Slots structure into a
 * PcieSlot or drops it when its type is not PCI Express. Text that cannot be decoded gives an
 * empty list, while a bad structure length ends the walk and keeps the slots found before it.
 */
#include "hardware/smbios_slots.h"

#include <fmt/format.h>

#include <array>

#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::hardware {
namespace {

using base::Json;

// Type, length and a two-byte handle open every SMBIOS structure.
constexpr std::size_t kStructureHead = 4;
constexpr std::uint8_t kEndOfTable = 127;
constexpr std::uint8_t kSystemSlots = 9;
// Covers the fields up to kUsageAt, which slot_of reads without a check of its own; the bus number
// lies beyond it and is checked there.
constexpr std::size_t kSlotsMinLength = 12;
constexpr std::size_t kDesignationAt = 4;
constexpr std::size_t kSlotTypeAt = 5;
constexpr std::size_t kBusWidthAt = 6;
constexpr std::size_t kUsageAt = 7;
constexpr std::size_t kBusNumberAt = 15;

// A run of PCI Express slot types of one generation: the first type names no width, the next five
// x1, x2, x4, x8 and x16. By the SMBIOS standard 0xB7 is unassigned and 0xC4 is generation 6 alone.
struct SlotTypeRun {
  std::uint8_t first;
  int gen;
  int widths;  // how many types of the run carry a width
};
constexpr std::array kSlotTypeRuns{
    SlotTypeRun{0xA5, 1, 5}, SlotTypeRun{0xAB, 2, 5}, SlotTypeRun{0xB1, 3, 5},
    SlotTypeRun{0xB8, 4, 5}, SlotTypeRun{0xBE, 5, 5}, SlotTypeRun{0xC4, 6, 0},
};
constexpr std::array kTypeWidths{1, 2, 4, 8, 16};

struct BusWidth {
  std::uint8_t code;
  int lanes;
};
constexpr std::array kBusWidths{BusWidth{0x08, 1},  BusWidth{0x09, 2},  BusWidth{0x0A, 4}, BusWidth{0x0B, 8},
                                BusWidth{0x0C, 12}, BusWidth{0x0D, 16}, BusWidth{0x0E, 32}};

struct Usage {
  std::uint8_t code;
  std::string_view text;
};
constexpr std::array kUsages{Usage{3, "libre"}, Usage{4, "en uso"}, Usage{5, "no disponible"}};

struct SlotType {
  int gen;
  std::optional<int> width;
};

// 0xB5 lies four past 0xB1, so it is generation 3 with kTypeWidths[3], x8. The generation 3 run
// ends at 0xB6, so 0xB7 matches no row.
std::optional<SlotType> pcie_slot_type(std::uint8_t type) {
  for (const SlotTypeRun& run : kSlotTypeRuns) {
    if (type < run.first || type > run.first + run.widths) continue;
    const int index = type - run.first;
    if (index == 0) return SlotType{run.gen, std::nullopt};
    return SlotType{run.gen, kTypeWidths[static_cast<std::size_t>(index - 1)]};
  }
  return std::nullopt;
}

std::optional<int> bus_width(std::uint8_t code) {
  for (const BusWidth& row : kBusWidths) {
    if (row.code == code) return row.lanes;
  }
  return std::nullopt;
}

std::optional<std::string> usage_text(std::uint8_t code) {
  for (const Usage& row : kUsages) {
    if (row.code == code) return std::string(row.text);
  }
  return std::nullopt;
}

// -1 marks a character outside the alphabet, which decode_base64 skips.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// A structure's strings as ASCII (other bytes as U+FFFD), and where the next structure begins.
struct StringArea {
  std::vector<std::string> strings;
  std::size_t next = 0;
};

// One zero ends a string and a second ends the set. For the bytes of "A", 0, "B", 0, 0 the strings
// are A and B and `next` is 5 past the start. A structure without strings has just the two zeros.
StringArea read_strings(std::span<const std::uint8_t> table, std::size_t at) {
  StringArea area;
  std::string current;
  while (at < table.size()) {
    if (table[at] == 0) {
      if (at + 1 < table.size() && table[at + 1] == 0) {
        if (!current.empty()) area.strings.push_back(current);
        area.next = at + 2;
        return area;
      }
      // Stored even when empty, because structures refer to strings by their position.
      area.strings.push_back(current);
      current.clear();
    } else if (table[at] < 0x80) {
      current += static_cast<char>(table[at]);
    } else {
      base::append_utf8(current, base::kReplacementCharacter);
    }
    ++at;
  }
  if (!current.empty()) area.strings.push_back(current);
  // The data ended without the closing zeros; this stops the caller's walk.
  area.next = table.size();
  return area;
}

// Needs a structure of at least kSlotsMinLength bytes. `position` serves only for the fallback
// name.
std::optional<PcieSlot> slot_of(std::span<const std::uint8_t> structure,
                                const std::vector<std::string>& strings, std::size_t position) {
  const auto type = pcie_slot_type(structure[kSlotTypeAt]);
  if (!type) return std::nullopt;
  PcieSlot slot;
  slot.gen = type->gen;
  slot.width = bus_width(structure[kBusWidthAt]);
  // The width field has priority; the width implied by the slot type only fills in when that
  // field's code is not listed.
  if (!slot.width) slot.width = type->width;
  slot.usage = usage_text(structure[kUsageAt]);
  if (structure.size() > kBusNumberAt) slot.bus = structure[kBusNumberAt];
  const std::size_t number = structure[kDesignationAt];
  // String numbers start at 1, and 0 means no string. A number past the list leaves the name
  // empty, and so does a blank string, hence the "Slot N" below.
  if (number != 0 && number <= strings.size()) slot.name = base::trim_white_space(strings[number - 1]);
  if (slot.name.empty()) slot.name = fmt::format("Slot {}", position);
  return slot;
}

}  // namespace

Json pcie_slot_json(const PcieSlot& slot) {
  Json out = Json::object();
  out["name"] = slot.name;
  out["gen"] = slot.gen;
  out["width"] = slot.width ? Json(*slot.width) : Json(nullptr);
  out["usage"] = slot.usage ? Json(*slot.usage) : Json(nullptr);
  out["bus"] = slot.bus ? Json(*slot.bus) : Json(nullptr);
  return out;
}

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  std::vector<std::uint8_t> out;
  std::array<int, 4> group{};
  std::size_t filled = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=') {
      if (filled < 2) continue;  // padding before a group's second character counts for nothing
      // Padding that completes the group ends the text; too little of it leaves the group incomplete.
      const std::size_t needed = 4 - filled;
      // The missing padding must follow at once and in full: "TQ==" gives one byte, while "TQ="
      // gives nothing.
      if (text.substr(i, needed).find_first_not_of('=') != std::string_view::npos || text.size() - i < needed)
        return std::nullopt;
      out.push_back(static_cast<std::uint8_t>(group[0] << 2 | group[1] >> 4));
      // Three characters carry two bytes: "TWE=" decodes to "Ma".
      if (filled == 3) out.push_back(static_cast<std::uint8_t>((group[1] & 0xF) << 4 | group[2] >> 2));
      return out;
    }
    const int value = base64_value(text[i]);
    if (value < 0) continue;
    group[filled++] = value;
    if (filled == 4) {
      out.push_back(static_cast<std::uint8_t>(group[0] << 2 | group[1] >> 4));
      out.push_back(static_cast<std::uint8_t>((group[1] & 0xF) << 4 | group[2] >> 2));
      out.push_back(static_cast<std::uint8_t>((group[2] & 0x3) << 6 | group[3]));
      filled = 0;
    }
  }
  if (filled != 0) return std::nullopt;
  return out;
}

std::vector<PcieSlot> parse_smbios_slots(std::span<const std::uint8_t> table) {
  std::vector<PcieSlot> slots;
  std::size_t at = 0;
  // `at` never passes the table's size, since read_strings returns at most that, so the unsigned
  // subtraction cannot wrap.
  while (table.size() - at >= kStructureHead) {
    const std::uint8_t type = table[at];
    const std::size_t length = table[at + 1];
    // The length covers the head and the fields but not the strings, which start right after it.
    if (length < kStructureHead || length > table.size() - at) break;
    if (type == kEndOfTable) break;
    const StringArea area = read_strings(table, at + length);
    if (type == kSystemSlots && length >= kSlotsMinLength) {
      // Numbers count only the PCI Express slots kept so far, so a dropped slot leaves no gap in
      // the "Slot N" names.
      if (auto slot = slot_of(table.subspan(at, length), area.strings, slots.size() + 1))
        slots.push_back(std::move(*slot));
    }
    at = area.next;
  }
  return slots;
}

std::vector<PcieSlot> smbios_slots_of(const Json& smbios) {
  if (!smbios.is_string()) return {};
  const auto table = decode_base64(smbios.get<std::string>());
  if (!table) return {};
  return parse_smbios_slots(*table);
}

}  // namespace vq::hardware
