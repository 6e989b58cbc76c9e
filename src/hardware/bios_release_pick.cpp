// Choosing the newest release among the entries of a maker's reply.
#include <vector>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/pattern.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "hardware/bios_online.h"

namespace vq::hardware {
namespace {

using base::Json;

using base::member_or_null;

// The first of the keys whose value is truthy, else the last key's value.
const Json& first_truthy(const Json& object, std::initializer_list<std::string_view> keys) {
  const Json* value = nullptr;
  for (const std::string_view key : keys) {
    value = &member_or_null(object, key);
    if (base::json_truthy(*value)) break;
  }
  return *value;
}

std::string text_or_empty(const Json& object, std::string_view key) {
  const Json* member = base::json_member(object, key);
  return member ? base::py_str(*member) : std::string();
}

bool says_beta(std::string_view text) { return base::to_lower_utf8(text).find("beta") != std::string::npos; }

const base::Pattern& asus_version_pattern() {
  static const base::Pattern pattern("^\\d{3,5}$");
  return pattern;
}

void keep_newer(std::optional<LatestBios>& best, std::string version, const CalendarDate& date) {
  if (!best || date > *best->date) best = LatestBios{std::move(version), date};
}

std::optional<LatestBios> msi_entry(const Json& object) {
  const Json& version = first_truthy(object, {"download_version", "version"});
  const auto date = parse_bios_date(first_truthy(object, {"download_release", "release_date", "date"}));
  if (!base::json_truthy(version) || !date || says_beta(text_or_empty(object, "download_title")))
    return std::nullopt;
  return LatestBios{base::py_str(version), date};
}

std::optional<LatestBios> asus_entry(const Json& object) {
  const Json& version = member_or_null(object, "Version");
  if (!base::json_truthy(version)) return std::nullopt;
  const auto date = parse_bios_date(member_or_null(object, "ReleaseDate"));
  if (!date) return std::nullopt;
  const std::string text = base::py_str(version);
  if (!asus_version_pattern().found_in(base::trim_white_space(text))) return std::nullopt;
  if (says_beta(text_or_empty(object, "Title") + " " + text_or_empty(object, "Description")))
    return std::nullopt;
  return LatestBios{text, date};
}

template <class Entry>
std::optional<LatestBios> newest(const base::JsonTree& reply, Entry entry_of) {
  std::vector<const base::JsonTree*> objects;
  base::tree_collect_objects(reply, objects);
  std::optional<LatestBios> best;
  for (const base::JsonTree* object : objects) {
    if (auto entry = entry_of(*object)) keep_newer(best, std::move(entry->version), *entry->date);
  }
  return best;
}

}  // namespace

std::optional<LatestBios> newest_msi_release(const base::JsonTree& reply) { return newest(reply, msi_entry); }

std::optional<LatestBios> newest_asus_release(const base::JsonTree& reply) {
  return newest(reply, asus_entry);
}

}  // namespace vq::hardware
