#include "sys/gpu_instance_names.h"

namespace vq::sys {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_alnum(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_hex_part(std::string_view part) {
  if (part.size() <= 2 || !part.starts_with("0x")) return false;
  for (char c : part.substr(2)) {
    if (!is_hex_digit(c)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> instance_luid(std::string_view name) {
  constexpr std::string_view kMarker = "luid_";
  const std::size_t at = name.find(kMarker);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = name.substr(at + kMarker.size());
  const std::size_t split = rest.find('_');
  if (split == std::string_view::npos) return std::nullopt;
  const std::string_view high = rest.substr(0, split);
  const std::string_view after = rest.substr(split + 1);
  const std::string_view low = after.substr(0, after.find('_'));
  if (!is_hex_part(high) || !is_hex_part(low)) return std::nullopt;
  std::string key;
  key.reserve(high.size() + 1 + low.size());
  for (char c : high) key += lower(c);
  key += '_';
  for (char c : low) key += lower(c);
  return key;
}

std::optional<std::string> instance_engine_type(std::string_view name) {
  constexpr std::string_view kMarker = "engtype_";
  const std::size_t at = name.find(kMarker);
  if (at == std::string_view::npos) return std::nullopt;
  std::string type;
  for (std::size_t i = at + kMarker.size(); i < name.size() && is_alnum(name[i]); ++i) type += lower(name[i]);
  if (type.empty()) return std::nullopt;
  return type;
}

std::optional<std::uint32_t> instance_number(std::string_view name, std::string_view prefix) {
  const std::size_t at = name.find(prefix);
  if (at == std::string_view::npos) return std::nullopt;
  std::uint64_t value = 0;
  std::size_t i = at + prefix.size();
  const std::size_t start = i;
  for (; i < name.size() && is_digit(name[i]); ++i) {
    value = value * 10 + static_cast<std::uint64_t>(name[i] - '0');
    if (value > UINT32_MAX) return std::nullopt;
  }
  if (i == start) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace vq::sys
