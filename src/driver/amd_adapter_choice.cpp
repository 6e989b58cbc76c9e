/*
 * Picks the AMD adapter out of registry entries that have already been read, without touching the
 * registry itself. choose_amd_adapter turns both values of an entry into text with reg_value_text,
 * lowercases them and searches for substrings, so a value of an unexpected type is compared as
 * text and not rejected.
 */
#include <algorithm>

#include "base/unicode.h"
#include "driver/amd_adapter.h"

namespace vq::driver {
namespace {

bool all_digits(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Backslashes and double quotes get a backslash in front, so a"b becomes "a\"b".
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Serves both string lists and bytes; show turns one element into its text.
template <class Items, class Show>
std::string listed(const Items& items, Show show) {
  if (items.empty()) return "";
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += show(items[i]);
  }
  return out + "]";
}

std::string number_text(std::uint64_t value) { return value == 0 ? std::string() : std::to_string(value); }

}  // namespace

std::string reg_value_text(const core::RegValue& value) {
  if (const auto* dword = std::get_if<core::RegDword>(&value)) return number_text(dword->value);
  if (const auto* qword = std::get_if<core::RegQword>(&value)) return number_text(qword->value);
  if (const auto* text = std::get_if<core::RegSz>(&value)) return text->text;
  if (const auto* text = std::get_if<core::RegExpandSz>(&value)) return text->text;
  if (const auto* texts = std::get_if<core::RegMultiSz>(&value)) return listed(texts->texts, quoted);
  // Binary is what remains after the checks above; std::get would throw for an alternative not
  // handled there.
  const auto& bytes = std::get<core::RegBinary>(value).bytes;
  return listed(bytes, [](std::uint8_t byte) { return std::to_string(byte); });
}

std::optional<std::string> choose_amd_adapter(const std::vector<AdapterEntry>& adapters) {
  std::optional<std::string> chosen;
  for (const AdapterEntry& adapter : adapters) {
    if (!all_digits(adapter.subkey) || !adapter.provider || !adapter.description) continue;
    const std::string provider = base::to_lower_utf8(reg_value_text(*adapter.provider));
    const std::string description = base::to_lower_utf8(reg_value_text(*adapter.description));
    const bool amd = provider.find("advanced micro devices") != std::string::npos ||
                     provider.find("amd") != std::string::npos;
    // The first AMD entry is taken whatever its description; after that only an rx one replaces
    // it. With 0000 plain, 0001 RX and 0002 plain, the result is 0001; a second RX entry would win
    // over the first.
    if (amd && (!chosen || description.find("rx") != std::string::npos)) chosen = adapter.subkey;
  }
  return chosen;
}

}  // namespace vq::driver
