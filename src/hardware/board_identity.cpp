#include "hardware/board_identity.h"

#include <fmt/format.h>

#include <array>

#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/unicode.h"

namespace vq::hardware {
namespace {

using base::Json;

constexpr std::array<std::string_view, 8> kAsusMenus{"My Favorites", "Main", "Ai Tweaker", "Advanced",
                                                     "Monitor",      "Boot", "Tool",       "Exit"};
constexpr std::array<std::string_view, 6> kMsiMenus{
    "SETTINGS", "OC", "M-FLASH", "OC PROFILE", "HARDWARE MONITOR", "BOARD EXPLORER"};
constexpr std::array<std::string_view, 6> kGigabyteMenus{"Favorites",    "Tweaker", "Settings",
                                                         "System Info.", "Boot",    "Save & Exit"};
constexpr std::array<std::string_view, 8> kAsrockMenus{"Main",        "OC Tweaker", "Advanced", "Tool",
                                                       "H/W Monitor", "Security",   "Boot",     "Exit"};

constexpr std::array kVendors{
    BiosVendor{"asus", "ASUS", "asus.com", "Supr (Del) o F2",
               "Pulsa F7 para pasar de EZ Mode a Advanced Mode.", kAsusMenus},
    BiosVendor{"msi", "MSI", "msi.com", "Supr (Del)", "Pulsa F7 para pasar de EZ Mode a Advanced.",
               kMsiMenus},
    BiosVendor{"gigabyte", "GIGABYTE / AORUS", "gigabyte.com", "Supr (Del)",
               "Pulsa F2 para pasar de Easy Mode a Advanced Mode.", kGigabyteMenus},
    BiosVendor{"asrock", "ASRock", "asrock.com", "F2 o Supr (Del)",
               "Pulsa F6 para pasar de Easy Mode a Advanced Mode.", kAsrockMenus},
};

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The value's display text when it counts as present, else the empty text.
std::string present_text(const Json& value) {
  return base::json_truthy(value) ? base::py_str(value) : std::string();
}

std::string remove_all(std::string text, std::string_view part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
    text.erase(at, part.size());
  return text;
}

bool is_unreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
         byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

}  // namespace

std::span<const BiosVendor> bios_vendors() { return kVendors; }

const BiosVendor* find_bios_vendor(std::string_view key) {
  for (const BiosVendor& vendor : kVendors) {
    if (vendor.key == key) return &vendor;
  }
  return nullptr;
}

std::optional<std::string> board_vendor(const Json& maker, const Json& product) {
  const std::string text =
      base::to_lower_utf8(fmt::format("{} {}", base::py_str(maker), base::py_str(product)));
  if (contains(text, "asus")) return "asus";
  if (contains(text, "micro-star") || text.starts_with("msi") || contains(text, " msi")) return "msi";
  if (contains(text, "gigabyte") || contains(text, "aorus")) return "gigabyte";
  if (contains(text, "asrock")) return "asrock";
  return std::nullopt;
}

std::string board_maker_name(const Json& maker, const Json& product) {
  std::string maker_part;
  if (const auto key = board_vendor(maker, product)) {
    const std::string_view name = find_bios_vendor(*key)->name;
    maker_part = std::string(name.substr(0, name.find(" /")));
  } else {
    maker_part = std::string(base::trim_white_space(remove_all(present_text(maker), ", Ltd.")));
  }
  return std::string(base::trim_white_space(fmt::format("{} {}", maker_part, present_text(product))));
}

std::string percent_encode(std::string_view text, std::optional<char> keep) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (is_unreserved(byte) || (keep && c == *keep)) {
      out += c;
    } else {
      out += fmt::format("%{:02X}", byte);
    }
  }
  return out;
}

std::string form_encode(std::string_view text) {
  std::string out = percent_encode(text, ' ');
  for (char& c : out) {
    if (c == ' ') c = '+';
  }
  return out;
}

}  // namespace vq::hardware
