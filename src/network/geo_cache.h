// The places of addresses as two outside services tell them, kept in geoip_cache.json across runs.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/guarded.h"
#include "base/json.h"
#include "network/probes.h"

namespace vq::network {

inline constexpr std::string_view kGeoCacheFile = "geoip_cache.json";
inline constexpr std::string_view kOwnAddress = "self";

struct GeoCache {
  std::filesystem::path file;
  base::Guarded<base::Json> entries{base::Json::object()};  // address text -> GeoInfo
  bool enabled = true;
  std::string primary_url;   // the HTTPS service, base URL
  std::string fallback_url;  // the plain-HTTP service, base URL
  GetJsonFn get_json;
  StateFiles files;
};

// The place of a dotted address or of "self", from the cache or from the services; nothing when
// geolocation is off or neither service answered.
std::optional<base::Json> geo_lookup(GeoCache& cache, std::string_view address, double now);

// The Spanish country name of a country code: the table's, else the code itself; null for a non-text.
base::Json spanish_country(const base::Json& code);

// A GeoInfo from the first service's answer; nothing for a bogon answer or one that says nothing.
std::optional<base::Json> geo_from_primary(const base::Json& answer);
// A GeoInfo from the second service's answer; nothing unless its status is "success".
std::optional<base::Json> geo_from_fallback(const base::Json& answer);

// Adds or replaces an entry, keeping the newest 300 by their time.
void cache_geo_entry(base::Json& entries, std::string_view address, base::Json geo);

}  // namespace vq::network
