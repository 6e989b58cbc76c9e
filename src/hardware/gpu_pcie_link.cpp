/*
 * Picks one graphics card link out of the probe's list, lays NVML's figures over it and words the
 * result. gpu_pcie_link drives this: link_candidates turns probe entries into Candidates, the one
 * with the widest maximum wins, and merge_nvml then adjusts the JSON object built from it. Figures
 * stay loose JSON until value_as_int reads them, so numbers, booleans and decimal texts all work.
 * A truthy instance id or location that is not text, once reached, ends the whole reading through
 * an `unreadable` flag instead of dropping one entry. The text functions and faster_slots keep no
 * state.
 */
#include "hardware/gpu_pcie_link.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/pattern.h"
#include "base/saturate.h"
#include "base/unicode.h"

namespace vq::hardware {
namespace {

using base::Json;

// Compiled on the first call and shared by later ones. Case is ignored here, so pci_vendor_id has
// to bring the digits to one case itself.
const base::Pattern& vendor_pattern() {
  static const base::Pattern pattern("(?i)VEN_([0-9A-F]{4})");
  return pattern;
}

const base::Pattern& bus_pattern() {
  static const base::Pattern pattern("(?i)bus\\s+(\\d+)");
  return pattern;
}

using base::member_or_null;

// Null keeps an unreadable figure apart from a real 0: "16" gives 16, "x16" gives null.
Json int_or_null(const Json& value) {
  const auto number = value_as_int(value);
  return number ? Json(*number) : Json(nullptr);
}

// For comparisons, where an unknown figure ranks like 0.
std::int64_t int_or_zero(const Json& value) { return value_as_int(value).value_or(0); }

// A figure that counts: a number whose whole value is not 0.
std::optional<std::int64_t> nonzero_int(const Json& value) {
  // Stricter than value_as_int: true and "8" give nothing here, and so does 0.5, which is cut to
  // 0.
  if (!value.is_number()) return std::nullopt;
  const auto number = value_as_int(value);
  if (!number || *number == 0) return std::nullopt;
  return number;
}

// One card's figures before the choice among cards.
struct Candidate {
  Json cur;
  Json max;
  Json gen;
  // port_max and port_gen come from the element just above the card's topmost one; they stay null
  // when the chain ends there.
  Json port_max;
  Json port_gen;
  Json loc;
  bool internal = false;
};

// Nothing with `unreadable` set when an instance id is not text.
std::optional<Candidate> chain_candidate(const Json& chain, bool& unreadable) {
  std::vector<const Json*> elements;
  for (const Json& element : chain) {
    if (element.is_object()) elements.push_back(&element);
  }
  // front() needs at least one object in the chain; link_candidates checks that with has_object
  // before calling.
  const PciVendor card = pci_vendor_id(member_or_null(*elements.front(), "Id"));
  if (card.kind == PciVendor::Kind::unreadable) {
    unreadable = true;
    return std::nullopt;
  }
  // Climbs from the card while the next element has the card's vendor and a non-zero width. With
  // vendors A, A, A, B and widths known, `top` ends at 2 and the port figures come from index 3. A
  // card without a vendor id does not climb at all.
  std::size_t top = 0;
  while (card.kind == PciVendor::Kind::id && top + 1 < elements.size()) {
    const Json& next = *elements[top + 1];
    const PciVendor vendor = pci_vendor_id(member_or_null(next, "Id"));
    if (vendor.kind == PciVendor::Kind::unreadable) {
      unreadable = true;
      return std::nullopt;
    }
    // A same-vendor element without a current width ends the climb too, so a climbed `top` has a
    // width to report.
    if (vendor.kind != PciVendor::Kind::id || vendor.id != card.id ||
        int_or_zero(member_or_null(next, "Cur")) == 0)
      break;
    ++top;
  }
  Candidate candidate;
  candidate.cur = member_or_null(*elements[top], "Cur");
  candidate.max = member_or_null(*elements[top], "Max");
  candidate.gen = member_or_null(*elements[top], "MaxSpd");
  if (top + 1 < elements.size()) {
    candidate.port_max = member_or_null(*elements[top + 1], "Max");
    candidate.port_gen = member_or_null(*elements[top + 1], "MaxSpd");
  }
  // The location is the card's own, not the bridge's, so the bus number stays that of the card
  // even when the widths come from higher up.
  candidate.loc = member_or_null(*elements.front(), "Loc");
  candidate.internal = top != 0;
  return candidate;
}

Candidate flat_candidate(const Json& entry) {
  // Positional: the order must follow Candidate's fields. They are nearly all Json, so two swapped
  // values would still compile.
  return {member_or_null(entry, "Cur"),
          member_or_null(entry, "Max"),
          member_or_null(entry, "MaxSpd"),
          member_or_null(entry, "PortMax"),
          member_or_null(entry, "PortSpd"),
          member_or_null(entry, "Loc"),
          false};
}

bool has_object(const Json& list) {
  if (!list.is_array()) return false;
  for (const Json& element : list) {
    if (element.is_object()) return true;
  }
  return false;
}

// The candidates whose current width is known; nothing when an instance id is not text.
std::optional<std::vector<Candidate>> link_candidates(const Json& probe) {
  std::vector<Candidate> candidates;
  const Json* entries = base::json_array(base::json_member(probe, "gpulink"));
  // No list gives an empty vector, not nullopt: gpu_pcie_link can then still build a link from
  // NVML alone.
  if (entries == nullptr) return candidates;
  for (const Json& entry : *entries) {
    if (!entry.is_object()) continue;
    const Json& chain = member_or_null(entry, "Chain");
    std::optional<Candidate> candidate;
    if (has_object(chain)) {
      bool unreadable = false;
      candidate = chain_candidate(chain, unreadable);
      if (unreadable) return std::nullopt;
    } else {
      candidate = flat_candidate(entry);
    }
    // Dropped before the maxima are compared, so a card with Max 16 and no current width cannot
    // win over one running at x8 of x8.
    if (candidate && int_or_zero(candidate->cur) != 0) candidates.push_back(std::move(*candidate));
  }
  return candidates;
}

// The bus number in the location text ("PCI bus 1, device 0, function 0"); nothing read when the
// text is not there; `unreadable` when the location is not text.
Json bus_of(const Json& loc, bool& unreadable) {
  if (!base::json_truthy(loc)) return nullptr;
  if (!loc.is_string()) {
    unreadable = true;
    return nullptr;
  }
  const auto match = bus_pattern().search(loc.get<std::string>());
  if (!match) return nullptr;
  const std::string& digits = *(*match)[1];
  std::int64_t bus = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bus);
  // A digit run too long for 64 bits gives null, not a wrong bus.
  if (error != std::errc() || end != digits.data() + digits.size()) return nullptr;
  return bus;
}

// Expects the keys gpu_pcie_link has already set. Without a truthy NVML width the link stays as
// Windows gave it.
void merge_nvml(Json& link, const Json& nvml) {
  const Json& width = member_or_null(nvml, "pcie_width");
  if (!base::json_truthy(width)) return;
  link["nv_cur"] = width;
  link["nv_max"] = member_or_null(nvml, "pcie_width_max");
  // The larger reading wins: 8 from Windows and 16 from NVML give 16, while win_cur keeps the 8. A
  // null `cur` counts as 0.
  link["cur"] = std::max(int_or_zero(link["cur"]), int_or_zero(width));
  // Tested for null, not for truthiness, so a bus 0 read from the location is kept.
  if (link["bus"].is_null()) link["bus"] = member_or_null(nvml, "pci_bus");
  // A maximum of 0 is replaced like a missing one. The nvml_only key exists only when this branch
  // ran.
  if (!base::json_truthy(link["gpu_max"])) {
    link["gpu_max"] = member_or_null(nvml, "pcie_width_max");
    link["nvml_only"] = true;
  }
  if (!base::json_truthy(link["gpu_gen"])) link["gpu_gen"] = member_or_null(nvml, "pcie_gen_max");
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::int64_t> text_as_int(std::string_view text) {
  text = base::trim_white_space(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string digits;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      // The index tests come first, so the neighbours are read only inside the text. "1_000" gives
      // 1000; "_1", "1_" and "1__0" give nothing.
      if (i == 0 || i + 1 == text.size() || !is_digit(text[i - 1]) || !is_digit(text[i + 1]))
        return std::nullopt;
      continue;
    }
    if (!is_digit(text[i])) return std::nullopt;
    digits += text[i];
  }
  if (digits.empty()) return std::nullopt;
  // The sign is parsed with the digits so the lowest 64-bit value can be read; a plus is left out
  // because from_chars does not take one.
  if (negative) digits.insert(digits.begin(), '-');
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Text out of range gives nothing, whereas numbers out of range are saturated in value_as_int.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int64_t> value_as_int(const Json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_integer())
    return base::json_int(&value).value_or(std::numeric_limits<std::int64_t>::max());
  if (value.is_number_float()) {
    const double x = value.get<double>();
    if (!std::isfinite(x)) return std::nullopt;
    return base::saturate_to_i64(x);
  }
  if (value.is_string()) return text_as_int(value.get<std::string>());
  return std::nullopt;
}

PciVendor pci_vendor_id(const Json& instance_id) {
  if (!base::json_truthy(instance_id)) return {};
  if (!instance_id.is_string()) return {PciVendor::Kind::unreadable, {}};
  const auto match = vendor_pattern().search(instance_id.get<std::string>());
  if (!match) return {};
  std::string id = *(*match)[1];
  // One case lets chain_candidate compare ids directly: ven_10de and VEN_10DE are the same vendor.
  for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return {PciVendor::Kind::id, id};
}

std::optional<Json> gpu_pcie_link(const Json& probe, const Json& nvml) {
  const auto candidates = link_candidates(probe);
  if (!candidates) return std::nullopt;
  const Candidate* chosen = nullptr;
  for (const Candidate& candidate : *candidates) {
    // Strictly greater, so the first of equals stays: maxima 8, 16, 16 choose the second. `chosen`
    // points into `candidates`, which must not change afterwards.
    if (chosen == nullptr || int_or_zero(candidate.max) > int_or_zero(chosen->max)) chosen = &candidate;
  }
  Json link = Json::object();
  bool unreadable = false;
  link["cur"] = chosen ? int_or_null(chosen->cur) : Json(nullptr);
  // Copied before merge_nvml can raise `cur`, so the Windows reading survives.
  link["win_cur"] = link["cur"];
  link["gpu_max"] = chosen ? int_or_null(chosen->max) : Json(nullptr);
  link["port_max"] = chosen ? int_or_null(chosen->port_max) : Json(nullptr);
  link["gpu_gen"] = chosen ? int_or_null(chosen->gen) : Json(nullptr);
  link["port_gen"] = chosen ? int_or_null(chosen->port_gen) : Json(nullptr);
  link["bus"] = chosen ? bus_of(chosen->loc, unreadable) : Json(nullptr);
  link["internal"] = chosen ? chosen->internal : false;
  link["nv_cur"] = nullptr;
  link["nv_max"] = nullptr;
  if (unreadable) return std::nullopt;
  merge_nvml(link, nvml);
  if (!base::json_truthy(link["cur"])) return std::nullopt;
  return link;
}

std::string link_caps_text(std::optional<std::int64_t> width, std::optional<std::int64_t> gen) {
  std::string text;
  if (width) text = fmt::format("x{}", *width);
  // A figure of 0 is printed; only an absent one is left out.
  if (gen) text += fmt::format("{}PCIe {}.0", text.empty() ? "" : " ", *gen);
  return text;
}

std::string link_reading_text(const Json& link, bool with_slot, std::int64_t slot_width) {
  std::vector<std::string> parts;
  if (const auto windows = nonzero_int(member_or_null(link, "win_cur"))) {
    std::string part = fmt::format("Windows x{}", *windows);
    if (const auto max = nonzero_int(member_or_null(link, "gpu_max"))) part += fmt::format("/x{}", *max);
    // Only the JSON boolean true counts, not a 1.
    if (member_or_null(link, "internal") == true) part += " (puente interno de la tarjeta)";
    parts.push_back(std::move(part));
  }
  if (const auto nvidia = nonzero_int(member_or_null(link, "nv_cur"))) {
    std::string part = fmt::format("NVIDIA x{}", *nvidia);
    if (const auto max = nonzero_int(member_or_null(link, "nv_max"))) part += fmt::format("/x{}", *max);
    parts.push_back(std::move(part));
  }
  if (with_slot && slot_width != 0) parts.push_back(fmt::format("slot x{}", slot_width));
  if (parts.empty()) return {};
  return fmt::format(" Lectura: {}.", fmt::join(parts, " · "));
}

std::vector<std::size_t> faster_slots(std::span<const PcieSlot> slots, std::optional<std::size_t> own,
                                      std::int64_t width, std::int64_t gen) {
  constexpr int kNarrowestProposed = 8;
  std::vector<std::size_t> faster;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const PcieSlot& slot = slots[i];
    // An empty `own` equals no index, so no slot is then skipped as the card's own.
    if (own == i || slot.usage == "en uso") continue;
    const std::int64_t slot_width = slot.width.value_or(0);
    if (slot_width < kNarrowestProposed) continue;
    // For a card at x8 and generation 4, x16 at 4 and x8 at 5 pass; x16 at 3 does not.
    if ((slot_width > width && slot.gen >= gen) || (slot_width == width && slot.gen > gen))
      faster.push_back(i);
  }
  return faster;
}

}  // namespace vq::hardware
