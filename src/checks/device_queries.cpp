/*
 * Parses two bar-separated listings into records and looks up the driver values of the listed
 * adapters. `nic_values_of` expects the pairs as `parse_adapter_lines` makes them, with the
 * identifier in lower case, and matches them with the identifiers held in numbered registry keys.
 * The registry is read through the `read` argument and never written; each item pairs a current
 * value with the wanted one.
 */
#include "checks/device_queries.h"

#include <fmt/format.h>

#include <array>

#include "base/json.h"
#include "base/text_lines.h"
#include "base/unicode.h"

namespace vq::checks {

namespace {

// Keys 0000 to 0039 are tried; an adapter under a higher number is not found.
constexpr int kDriverKeys = 40;

// Energy-Efficient Ethernet, green Ethernet and the drivers' own power-saving modes.
constexpr std::array kWantedOff{
    std::string_view("EEELinkAdvertisement"),
    std::string_view("*EEE"),
    std::string_view("EEE"),
    std::string_view("AdvancedEEE"),
    std::string_view("EnableGreenEthernet"),
    std::string_view("GigaLite"),
    std::string_view("PowerSavingMode"),
    std::string_view("UltraLowPowerMode"),
    std::string_view("AutoPowerSaveModeEnabled"),
    std::string_view("ReduceSpeedOnPowerDown"),
};
// Judged the other way round from the list above: this one is wanted on.
constexpr std::string_view kRss = "*RSS";

// A text value as it stands; any other type as its compact JSON.
std::string data_text(const core::RegValue& value) {
  // Both forms give "0" for zero, so the comparisons below need not know the registry type.
  if (const auto text = reg_text(value)) return *text;
  return base::json_compact(core::reg_value_to_json(value));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> parse_adapter_lines(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> adapters;
  for (const std::string_view raw : base::lines_of(text)) {
    const std::string_view line = base::trim_white_space(raw);
    const std::size_t bar = line.find('|');
    // A line without a bar or without an identifier before it is dropped. Only the first bar
    // splits, so a name may contain more of them.
    if (bar == std::string_view::npos || bar == 0) continue;
    adapters.emplace_back(base::ascii_lower(base::trim_white_space(line.substr(0, bar))),
                          std::string(base::trim_white_space(line.substr(bar + 1))));
  }
  return adapters;
}

std::vector<MsiDevice> parse_msi_device_lines(std::string_view text) {
  std::vector<MsiDevice> devices;
  for (const std::string_view raw : base::lines_of(text)) {
    const std::string_view line = base::trim_white_space(raw);
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
      const std::size_t bar = line.find('|', start);
      // The rest after the last bar is stored before the loop ends, so empty fields count too:
      // `a||b` gives three.
      fields.push_back(
          line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
    // A name containing a bar gives a fifth field, and the line is dropped rather than read with
    // shifted fields.
    if (fields.size() != 4) continue;
    // Any kind other than exactly "Display" is labelled as network.
    const std::string_view kind = fields[0] == "Display" ? "GPU" : "Red";
    devices.push_back({fmt::format("{} ({})", base::trim_white_space(fields[1]), kind),
                       std::string(base::trim_white_space(fields[2])),
                       base::trim_white_space(fields[3]) == "1"});
  }
  return devices;
}

NicPowerValues nic_values_of(const std::vector<std::pair<std::string, std::string>>& adapters,
                             const RegistryReader& read) {
  NicPowerValues values;
  if (adapters.empty()) return values;
  for (int number = 0; number < kDriverKeys; ++number) {
    const std::string key = fmt::format("{}\\{:04}", kNetClassKey, number);
    const auto instance = reg_text(read(key, "NetCfgInstanceId"));
    // Gaps in the numbering are normal, so a key without an identifier is skipped and does not end
    // the search.
    if (!instance) continue;
    const std::string lower = base::ascii_lower(*instance);
    const auto adapter = std::find_if(adapters.begin(), adapters.end(),
                                      [&](const auto& entry) { return entry.first == lower; });
    if (adapter == adapters.end()) continue;
    values.adapters.push_back(adapter->second);
    for (const std::string_view name : kWantedOff) {
      const RegRead value = read(key, name);
      // A value the driver does not have is not proposed, so no new setting is introduced.
      if (!value) continue;
      const std::string current = data_text(*value);
      // Anything but zero is reported: a current "2" gives an item with "2" and the wanted "0".
      if (current == "0") continue;
      values.items.push_back({adapter->second, key, std::string(name), current, "0"});
    }
    // Reported only when it is present and zero; a missing value is left alone.
    if (const RegRead rss = read(key, kRss); rss && data_text(*rss) == "0") {
      values.items.push_back({adapter->second, key, std::string(kRss), "0", "1"});
    }
  }
  return values;
}

}  // namespace vq::checks
