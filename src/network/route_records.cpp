/*
 * Keeps a short history of route verdicts per server place in one JSON file. record_route reads
 * the old content, lets add_route_record build the new one in memory, and replaces the file whole.
 * Each place maps to a list with the newest record first; the age check and the test for a
 * repeated visit both depend on that order. Limits on records per place and on places bound the
 * file.
 */
#include "network/route_records.h"

#include <algorithm>
#include <vector>

#include "base/json_lookup.h"
#include "network/route_rating.h"

namespace vq::network {
namespace {

constexpr double kSameStaySecs = 360;
constexpr std::size_t kRecordsPerPlace = 12;
constexpr std::size_t kMaxPlaces = 40;

std::string text_member(const base::Json& geo, std::string_view key) {
  const std::optional<std::string_view> text = base::json_text(base::json_member(geo, key));
  return text ? std::string(*text) : std::string();
}

// A list without a usable time counts as 0, so its place sorts as the oldest and goes first.
double record_time(const base::Json& list) {
  const base::Json* first = base::json_element(list, 0);
  return first ? base::json_double(base::json_member(*first, "t")).value_or(0) : 0;
}

base::Json copy_or_null(const base::Json& object, std::string_view key) {
  const base::Json* value = base::json_member(object, key);
  return value ? *value : base::Json();
}

// Removing a place moves the last one into its position.
void remove_place(base::Json& places, const std::string& doomed) {
  // With keys a, b, c, d and b doomed, kept is filled as a, d, c. doomed must be a key of places,
  // because the last key is carried over only when doomed is met.
  base::Json kept = base::Json::object();
  std::string last;
  for (const auto& [key, value] : places.items()) last = key;
  for (const auto& [key, value] : places.items()) {
    if (key == doomed) {
      if (last != doomed) kept[last] = places[last];
    } else if (key != last) {
      kept[key] = value;
    }
  }
  places = std::move(kept);
}

void keep_newest_places(base::Json& places) {
  if (places.size() <= kMaxPlaces) return;
  std::vector<std::pair<double, std::string>> by_age;
  // The keys are copied, since each removal rebuilds places. Equal times keep their iteration
  // order through the stable sort.
  for (const auto& [key, list] : places.items()) by_age.emplace_back(record_time(list), key);
  std::stable_sort(by_age.begin(), by_age.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::size_t surplus = places.size() - kMaxPlaces;
  for (std::size_t i = 0; i < surplus; ++i) remove_place(places, by_age[i].second);
}

}  // namespace

std::string server_place(const base::Json& geo) {
  std::string place;
  for (const std::string& part :
       {text_member(geo, "city"), text_member(geo, "cc"), as_org_name(text_member(geo, "org"))}) {
    if (part.empty()) continue;
    if (!place.empty()) place += " · ";
    place += part;
  }
  return place.empty() ? "?" : place;
}

base::Json add_route_record(const std::optional<base::Json>& file, const base::Json& server_geo,
                            const base::Json& route, const std::string& address, double now) {
  base::Json places = file && file->is_object() ? *file : base::Json::object();
  const std::string key = server_place(server_geo);
  base::Json list = places.contains(key) && places[key].is_array() ? places[key] : base::Json::array();

  base::Json record = base::Json::object();
  record["t"] = base::json_number(now);
  record["ip"] = address;
  record["level"] = copy_or_null(route, "level");
  record["excess"] = copy_or_null(route, "excess");

  const base::Json* newest = base::json_element(list, 0);
  const double newest_time = newest ? base::json_double(base::json_member(*newest, "t")).value_or(0) : 0;
  // At now = 1000 a record from 700 with the same address is the same stay; one from 640 is not.
  // The replacement carries the new time, so the window slides: traces repeated within 360 seconds
  // of each other keep refreshing one record. This is settled before list changes, as newest
  // points into it.
  const bool same_stay = newest && newest_time > now - kSameStaySecs &&
                         base::json_text(base::json_member(*newest, "ip")) == std::string_view(address);
  if (same_stay) {
    list[0] = std::move(record);
  } else {
    list.insert(list.begin(), std::move(record));
  }
  while (list.size() > kRecordsPerPlace) list.erase(list.size() - 1);
  places[key] = std::move(list);
  keep_newest_places(places);
  return places;
}

void record_route(const StateFiles& files, const std::filesystem::path& data_path,
                  const base::Json& server_geo, const base::Json& route, const std::string& address,
                  double now) {
  const std::filesystem::path file = data_path / kRouteRecordsFile;
  // Without old content the history starts afresh with this record. A failed write is ignored, so
  // the caller does not learn of it.
  const std::optional<base::Json> old = files.read_json ? files.read_json(file) : std::nullopt;
  if (files.replace_text)
    (void)files.replace_text(file,
                             base::json_compact(add_route_record(old, server_geo, route, address, now)));
}

}  // namespace vq::network
