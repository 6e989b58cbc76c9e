/*
 * Parses dotted IPv4 text strictly into a 32-bit number and tests it against a table of blocks
 * that do not count as public. Text that does not parse is not public either. Parser and table
 * share one byte order, first octet highest, which lets the block test be a mask and a compare.
 */
#include "network/public_ipv4.h"

#include <array>

namespace vq::network {
namespace {

constexpr std::size_t kMaxDottedLength = 15;

struct Block {
  std::uint32_t base;
  int prefix;
};

constexpr std::uint32_t address(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return a << 24 | b << 16 | c << 8 | d;
}

constexpr std::array kNotPublic{
    Block{address(0, 0, 0, 0), 8},    Block{address(10, 0, 0, 0), 8},     Block{address(100, 64, 0, 0), 10},
    Block{address(127, 0, 0, 0), 8},  Block{address(169, 254, 0, 0), 16}, Block{address(172, 16, 0, 0), 12},
    Block{address(192, 0, 0, 0), 24}, Block{address(192, 168, 0, 0), 16}, Block{address(198, 18, 0, 0), 15},
    Block{address(224, 0, 0, 0), 4},  Block{address(240, 0, 0, 0), 4},
};

bool inside(std::uint32_t value, const Block& block) {
  const std::uint32_t mask = ~std::uint32_t{0} << (32 - block.prefix);
  return (value & mask) == block.base;
}

}  // namespace

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
  if (text.empty() || text.size() > kMaxDottedLength) return std::nullopt;
  std::uint32_t value = 0;
  std::uint32_t octet = 0;
  int parts = 0;
  int digits = 0;
  for (const char c : text) {
    if (c == '.') {
      if (digits == 0 || parts == 3) return std::nullopt;
      value = value << 8 | octet;
      ++parts;
      octet = 0;
      digits = 0;
    } else if (c >= '0' && c <= '9') {
      octet = octet * 10 + static_cast<std::uint32_t>(c - '0');
      if (++digits > 3 || octet > 255) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  // Catches too few octets and a trailing dot, which the loop lets through.
  if (parts != 3 || digits == 0) return std::nullopt;
  return value << 8 | octet;
}

bool is_public_ipv4(std::string_view text) {
  const std::optional<std::uint32_t> value = parse_ipv4(text);
  if (!value) return false;
  for (const Block& block : kNotPublic) {
    if (inside(*value, block)) return false;
  }
  return true;
}

}  // namespace vq::network
