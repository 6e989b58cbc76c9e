// The motherboard as the rest of the program knows it: the maker's key among the four known makers,
// a short display name, the makers' table of firmware-setup facts, and the two encodings of links.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::hardware {

struct BiosVendor {
  std::string_view key;                     // "asus", "msi", "gigabyte", "asrock"
  std::string_view name;                    // the maker's display name
  std::string_view domain;                  // the maker's web domain, to keep a web search to its site
  std::string_view setup_key;               // the keys that open the firmware setup at power-on
  std::string_view mode_hint;               // how to leave the setup's simple view for the advanced one
  std::span<const std::string_view> menus;  // the setup's top-level menus, left to right
};

// The four makers, in the table's order.
std::span<const BiosVendor> bios_vendors();
// The row of a key (exact); null for any other text.
const BiosVendor* find_bios_vendor(std::string_view key);

// The maker's key from the baseboard's maker and product texts (any JSON values), or nothing.
std::optional<std::string> board_vendor(const base::Json& maker, const base::Json& product);

// "MSI MAG B550 TOMAHAWK (MS-7C91)": the known maker's short name, or the maker's own text without
// ", Ltd.", then the product; possibly empty.
std::string board_maker_name(const base::Json& maker, const base::Json& product);

// Percent-encodes every UTF-8 byte but letters, digits, "-._~" and `keep`.
std::string percent_encode(std::string_view text, std::optional<char> keep = std::nullopt);

// The value of a query parameter: blanks as "+", the rest percent-encoded.
std::string form_encode(std::string_view text);

}  // namespace vq::hardware
