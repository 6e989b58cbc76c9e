/*
 * Finds the place of an address in the cache or, failing that, at two services asked in turn, and
 * stores what they tell. Both answers are brought to the same fields, so a reader need not know
 * which service replied. The entries lock is taken to read and again to store, but not during the
 * requests, so two threads may ask about one address at once and the later answer replaces the
 * earlier.
 */
#include "network/geo_cache.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "base/json_lookup.h"

namespace vq::network {
namespace {

// One day, applied to the "self" entry alone; other entries have no age limit and leave only when
// the cache outgrows its size.
constexpr double kOwnEntryLifeSecs = 86'400;
constexpr std::size_t kMaxEntries = 300;
// Must name every field that geo_from_fallback and fallback_org read, since the service is asked
// for just these.
constexpr std::string_view kFallbackFields =
    "fields=status,countryCode,regionName,city,isp,org,as,lat,lon,reverse";

struct CountryName {
  std::string_view code;
  std::string_view name;
};

constexpr std::array kCountries{
    CountryName{"US", "Estados Unidos"},  CountryName{"MX", "México"},
    CountryName{"CA", "Canadá"},          CountryName{"BR", "Brasil"},
    CountryName{"CL", "Chile"},           CountryName{"AR", "Argentina"},
    CountryName{"CO", "Colombia"},        CountryName{"PE", "Perú"},
    CountryName{"ES", "España"},          CountryName{"DE", "Alemania"},
    CountryName{"GB", "Reino Unido"},     CountryName{"FR", "Francia"},
    CountryName{"NL", "Países Bajos"},    CountryName{"IT", "Italia"},
    CountryName{"PL", "Polonia"},         CountryName{"SE", "Suecia"},
    CountryName{"JP", "Japón"},           CountryName{"AU", "Australia"},
    CountryName{"SG", "Singapur"},        CountryName{"ZA", "Sudáfrica"},
    CountryName{"AE", "Emiratos Árabes"}, CountryName{"IE", "Irlanda"},
    CountryName{"PA", "Panamá"},          CountryName{"CR", "Costa Rica"},
    CountryName{"GT", "Guatemala"},       CountryName{"VE", "Venezuela"},
    CountryName{"EC", "Ecuador"},         CountryName{"UY", "Uruguay"},
};

using base::member_or_null;

base::Json coordinate(std::string_view text) {
  // std::from_chars takes no leading blank or plus sign; the services write neither.
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // std::from_chars also reads "inf" and "nan" as numbers, hence the finite check.
  if (error != std::errc() || end == text.data() || !std::isfinite(value)) return base::Json();
  return value;
}

// An entry without a time counts as 0, so it is among the first to be removed and, for "self", is
// taken as expired.
double entry_time(const base::Json& entry) {
  return base::json_double(base::json_member(entry, "_t")).value_or(0);
}

bool non_empty_text(const base::Json* value) {
  return value && value->is_string() && !value->get_ref<const std::string&>().empty();
}

// Takes the first usable text of as, org and isp. Empty text is passed over in the first two but
// accepted in isp, the last resort.
base::Json fallback_org(const base::Json& answer) {
  const base::Json* as = base::json_member(answer, "as");
  if (non_empty_text(as)) return *as;
  const base::Json* org = base::json_member(answer, "org");
  if (non_empty_text(org)) return *org;
  const base::Json* isp = base::json_member(answer, "isp");
  if (isp && isp->is_string()) return *isp;
  return base::Json();
}

// An answer that names no place at all says nothing, and is not worth keeping.
bool says_something(const base::Json& geo) {
  for (const char* key : {"city", "region", "cc", "org", "host", "lat", "lon"}) {
    const base::Json* value = base::json_member(geo, key);
    if (value && !value->is_null()) return true;
  }
  return false;
}

// Trailing slashes are cut because the paths given here start with one of their own.
std::string with_path(std::string_view base_url, std::string_view path) {
  std::string url(base_url);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + std::string(path);
}

std::optional<base::Json> cached_answer(GeoCache& cache, std::string_view address, double now) {
  const auto entries = cache.entries.lock();
  const base::Json* entry = base::json_member(*entries, address);
  if (!entry) return std::nullopt;
  if (address == kOwnAddress && now - entry_time(*entry) >= kOwnEntryLifeSecs) return std::nullopt;
  // The entry is copied while the lock is still held, so the caller's answer is unaffected by
  // later changes to the cache.
  return *entry;
}

std::optional<base::Json> ask_services(GeoCache& cache, std::string_view address) {
  if (!cache.get_json) return std::nullopt;
  const bool own = address == kOwnAddress;
  const std::string primary_path = own ? std::string("/json") : fmt::format("/{}/json", address);
  if (std::optional<base::Json> answer = cache.get_json(with_path(cache.primary_url, primary_path))) {
    // An answer that yields no place does not end the search; the second service is asked just as
    // if the first had not replied.
    if (std::optional<base::Json> geo = geo_from_primary(*answer)) return geo;
  }
  const std::string fallback_path =
      fmt::format("/json/{}?{}", own ? std::string_view() : address, kFallbackFields);
  if (std::optional<base::Json> answer = cache.get_json(with_path(cache.fallback_url, fallback_path)))
    return geo_from_fallback(*answer);
  return std::nullopt;
}

}  // namespace

base::Json spanish_country(const base::Json& code) {
  if (!code.is_string()) return base::Json();
  const std::string& text = code.get_ref<const std::string&>();
  for (const CountryName& country : kCountries) {
    if (country.code == text) return std::string(country.name);
  }
  return text;
}

std::optional<base::Json> geo_from_primary(const base::Json& answer) {
  // An answer that is not an object is read as an empty one, so every field comes out null and the
  // result is nothing.
  const base::Json empty = base::Json::object();
  const base::Json& fields = answer.is_object() ? answer : empty;
  if (base::json_bool(base::json_member(fields, "bogon")) == true) return std::nullopt;
  base::Json geo = base::Json::object();
  geo["city"] = member_or_null(fields, "city");
  geo["region"] = member_or_null(fields, "region");
  geo["cc"] = member_or_null(fields, "country");
  geo["org"] = member_or_null(fields, "org");
  geo["host"] = member_or_null(fields, "hostname");
  // Set first so that both keys exist even when loc is missing or has no comma. A loc of
  // "19.4,-99.1" gives lat 19.4 and lon -99.1.
  geo["lat"] = nullptr;
  geo["lon"] = nullptr;
  if (const std::optional<std::string_view> loc = base::json_text(base::json_member(fields, "loc"))) {
    const std::size_t comma = loc->find(',');
    if (comma != std::string_view::npos) {
      geo["lat"] = coordinate(loc->substr(0, comma));
      geo["lon"] = coordinate(loc->substr(comma + 1));
    }
  }
  if (!says_something(geo)) return std::nullopt;
  return geo;
}

std::optional<base::Json> geo_from_fallback(const base::Json& answer) {
  // A missing status compares unequal to the text as well, so it is refused like a failed one.
  if (base::json_text(base::json_member(answer, "status")) != "success") return std::nullopt;
  base::Json geo = base::Json::object();
  geo["city"] = member_or_null(answer, "city");
  geo["region"] = member_or_null(answer, "regionName");
  geo["cc"] = member_or_null(answer, "countryCode");
  geo["org"] = fallback_org(answer);
  geo["host"] = member_or_null(answer, "reverse");
  geo["lat"] = member_or_null(answer, "lat");
  geo["lon"] = member_or_null(answer, "lon");
  if (!says_something(geo)) return std::nullopt;
  return geo;
}

void cache_geo_entry(base::Json& entries, std::string_view address, base::Json geo) {
  // Cache content of any other kind is discarded and started afresh, since entries are stored by
  // key.
  if (!entries.is_object()) entries = base::Json::object();
  entries[std::string(address)] = std::move(geo);
  if (entries.size() <= kMaxEntries) return;
  // The keys are copied, which matters because entries is replaced on each removal below while
  // this list is still in use.
  std::vector<std::pair<double, std::string>> by_age;
  for (const auto& [key, entry] : entries.items()) by_age.emplace_back(entry_time(entry), key);
  // Entries of equal time keep their cache order, so the one standing earlier goes first.
  std::stable_sort(by_age.begin(), by_age.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Removing a member moves the last one into its place, as the cache has always kept its order.
  for (std::size_t i = 0; entries.size() > kMaxEntries; ++i) {
    base::Json kept = base::Json::object();
    const std::string& doomed = by_age[i].second;
    std::string last;
    for (const auto& [key, entry] : entries.items()) last = key;
    // Removing b from a, b, c, d gives a, d, c: d is written when b is met and skipped at its own
    // place. If the doomed entry is itself the last, it is simply left out.
    for (const auto& [key, entry] : entries.items()) {
      if (key == last && key != doomed) continue;
      if (key == doomed) {
        if (last != doomed) kept[last] = entries[last];
        continue;
      }
      kept[key] = entry;
    }
    entries = std::move(kept);
  }
}

std::optional<base::Json> geo_lookup(GeoCache& cache, std::string_view address, double now) {
  if (!cache.enabled) return std::nullopt;
  if (std::optional<base::Json> cached = cached_answer(cache, address, now)) return cached;
  std::optional<base::Json> geo = ask_services(cache, address);
  // A failure is not stored, so the next look-up of this address asks the services again.
  if (!geo) return std::nullopt;
  (*geo)["country"] = spanish_country((*geo)["cc"]);
  (*geo)["_t"] = now;
  // The time is already set at this point; without it the new entry would count as the oldest and
  // could be removed at once.
  const auto entries = cache.entries.lock();
  cache_geo_entry(*entries, address, *geo);
  // The whole cache is rewritten under the lock, so the file follows the order of the changes. The
  // outcome is ignored, and the answer is returned even if writing fails.
  if (cache.files.replace_text) (void)cache.files.replace_text(cache.file, base::json_compact(*entries));
  return geo;
}

}  // namespace vq::network
