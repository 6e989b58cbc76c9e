/*
 * Builds and compares the identities under which controllers are stored, and finds a maker by USB
 * vendor id. pad_key composes a key from a device object, key_of reads one already set, and
 * same_key compares two of them.
 */
#include "controller/pad_identity.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"

namespace vq::controller {
namespace {

struct PadMaker {
  std::uint16_t vendor_id;
  std::string_view name;
};

// A maker may hold several ids, as PowerA and Nacon do, but an id belongs here once, since
// pad_brand stops at the first match.
constexpr std::array kPadMakers{
    PadMaker{0x045E, "Microsoft"},    PadMaker{0x054C, "Sony"},         PadMaker{0x057E, "Nintendo"},
    PadMaker{0x046D, "Logitech"},     PadMaker{0x2DC8, "8BitDo"},       PadMaker{0x0F0D, "Hori"},
    PadMaker{0x1532, "Razer"},        PadMaker{0x0E6F, "PDP"},          PadMaker{0x24C6, "PowerA"},
    PadMaker{0x3537, "GameSir"},      PadMaker{0x20D6, "PowerA"},       PadMaker{0x0738, "Mad Catz"},
    PadMaker{0x2F24, "Flydigi"},      PadMaker{0x0079, "DragonRise"},   PadMaker{0x28DE, "Valve"},
    PadMaker{0x1949, "Turtle Beach"}, PadMaker{0x10F5, "Turtle Beach"}, PadMaker{0x2563, "ShanWan"},
    PadMaker{0x044F, "Thrustmaster"}, PadMaker{0x1038, "SteelSeries"},  PadMaker{0x146B, "Nacon"},
    PadMaker{0x3285, "Nacon"},        PadMaker{0x2E24, "Hyperkin"},     PadMaker{0x33DF, "Victrix"},
};

// An id as four hexadecimal digits; anything but an integer counts as 0.
std::string hex_id(const base::Json* id) {
  // Unsigned is asked first because the signed test also accepts unsigned values. The width of
  // four is a minimum: 0x45E prints as 045e, and a larger number keeps all its digits.
  if (id != nullptr && id->is_number_unsigned()) return fmt::format("{:04x}", id->get<std::uint64_t>());
  if (id != nullptr && id->is_number_integer()) return fmt::format("{:04x}", id->get<std::int64_t>());
  return "0000";
}

const base::Json& null_json() {
  // Static, so that key_of can return a reference that is still valid after the call.
  static const base::Json null;
  return null;
}

}  // namespace

std::string pad_brand(bool known, std::uint16_t vendor_id) {
  if (!known) return {};
  for (const PadMaker& maker : kPadMakers) {
    if (maker.vendor_id == vendor_id) return std::string(maker.name);
  }
  return {};
}

std::string pad_key(const base::Json& device) {
  const base::Json* method = base::json_member(device, "method");
  const std::string method_text = method != nullptr ? base::py_str_pad(*method) : "None";
  const base::Json* slot = base::json_member(device, "slot");
  std::string slot_text;
  // Without a usable slot the field stays empty but its colons remain, so the ids keep their place
  // in the key.
  if (method != nullptr && method->is_string() && *method == "XInput" && slot != nullptr &&
      base::json_truthy(*slot))
    slot_text = base::py_str_pad(*slot);
  return fmt::format("{}:{}:{}:{}", method_text, slot_text, hex_id(base::json_member(device, "vid")),
                     hex_id(base::json_member(device, "pid")));
}

bool same_key(const base::Json& a, const base::Json& b) {
  if (a.is_number() && b.is_number()) {
    // Plain JSON equality would take 1 and 1.0 as equal; this check keeps integers and floats
    // apart.
    if (a.is_number_float() != b.is_number_float()) return false;
    if (a.is_number_float()) return a.get<double>() == b.get<double>();
  }
  return a == b;
}

// The reference may point into device, so it must not be kept longer than device lives.
const base::Json& key_of(const base::Json& device) {
  const base::Json* key = base::json_member(device, "key");
  return key != nullptr ? *key : null_json();
}

}  // namespace vq::controller
