/*
 * Turns Windows' processor records or, failing them, the processor's name into one JSON object of
 * core counts, and that object into a line of text. The parsers copy what they need from the raw
 * buffer into plain records; cpu_topology_of then fills the object in stages, where a later stage
 * may overwrite an earlier one. Counts come first, from the records or the hybrid table, then the
 * fast cores default to the performance cores, and last the L3 rule or the Ryzen table may narrow
 * them to one CCD.
 */
#include "hardware/cpu_topology.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "base/json_lookup.h"
#include "base/pattern.h"
#include "base/py_json.h"
#include "base/rounding.h"
#include "base/unicode.h"

namespace vq::hardware {
namespace {

using base::Json;

// SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX, by the byte positions of the documented structures.
constexpr std::size_t kRecordHeader = 8;  // Relationship u32 @0, Size u32 @4
constexpr std::uint32_t kRelationProcessorCore = 0;
constexpr std::uint32_t kRelationCache = 2;
constexpr std::size_t kEfficiencyClassAt = 9;
constexpr std::size_t kGroupCountAt = 30;
constexpr std::size_t kGroupAffinitiesAt = 32;
constexpr std::size_t kGroupAffinitySize = 16;  // Mask u64, Group u16, three reserved u16
constexpr std::size_t kCacheHead = 16;
constexpr std::size_t kCacheLevelAt = 8;
constexpr std::size_t kCacheSizeAt = 12;
constexpr std::size_t kCacheMaskAt = 40;
constexpr std::size_t kCacheGroupAt = 48;
constexpr std::size_t kCacheNeeded = 50;
constexpr std::uint8_t kLevel3 = 3;
constexpr double kBytesPerMb = 1048576.0;

// No bounds check here: callers test the range first. The copy through memcpy also allows
// positions that are not aligned for T.
template <class T>
T read_at(std::span<const std::uint8_t> buffer, std::size_t at) {
  T value{};
  std::memcpy(&value, buffer.data() + at, sizeof value);
  return value;
}

// Calls `visit(offset, relationship, size)` for each record; `visit` returns false to end the walk.
template <class Visit>
void walk_records(std::span<const std::uint8_t> buffer, Visit visit) {
  std::size_t at = 0;
  while (buffer.size() - at >= kRecordHeader) {
    const auto relationship = read_at<std::uint32_t>(buffer, at);
    const auto size = read_at<std::uint32_t>(buffer, at + 4);
    if (size == 0) return;
    if (!visit(at, relationship, size)) return;
    // The visitor has already seen this record although its stated size runs past the buffer, so
    // visitors have to check the fields they read.
    if (size > buffer.size() - at) return;
    at += size;
  }
}

bool fits(std::span<const std::uint8_t> buffer, std::size_t at, std::size_t length) {
  return at <= buffer.size() && length <= buffer.size() - at;
}

// Rows of multi-CCD Ryzen models: pattern, cores per CCD, kind of CCDs (empty: plain).
struct CcdModel {
  std::string_view pattern;
  int cores_per_ccd;
  std::string_view kind;
};
// Order matters, as the first row that matches and has enough cores wins: "9950x3d" is also found
// in "9950x3d2", so the longer model stands first. The \b keeps plain rows off X3D names, where a
// digit follows the x.
constexpr std::array kCcdModels{
    CcdModel{"9950x3d2", 8, "both"},
    CcdModel{"9950x3d|7950x3d", 8, "x3d"},
    CcdModel{"9900x3d|7900x3d", 6, "x3d"},
    CcdModel{"9950x\\b|7950x\\b|5950x|3950x", 8, ""},
    CcdModel{"9900x\\b|7900x?\\b|5900x?\\b|3900x", 6, ""},
};

// Rows of hybrid Intel models: pattern, performance cores, efficiency cores, two threads per P-core.
struct HybridModel {
  std::string_view pattern;
  int p_cores;
  int e_cores;
  bool p_smt;
};
// The thread total follows from the row: 14900 gives 2 * 8 + 16 = 32, while 285k, with one thread
// per P-core, gives 8 + 16 = 24.
constexpr std::array kHybridModels{
    HybridModel{"14900|13900", 8, 16, true}, HybridModel{"14700", 8, 12, true},
    HybridModel{"13700", 8, 8, true},        HybridModel{"14600k|13600k", 6, 8, true},
    HybridModel{"14500|13500", 6, 8, true},  HybridModel{"14400|13400", 6, 4, true},
    HybridModel{"12900", 8, 8, true},        HybridModel{"12700", 8, 4, true},
    HybridModel{"12600k", 6, 4, true},       HybridModel{"290k\\s*plus", 8, 16, false},
    HybridModel{"285k", 8, 16, false},       HybridModel{"270k\\s*plus", 8, 16, false},
    HybridModel{"265k", 8, 12, false},       HybridModel{"250k\\s*plus", 6, 12, false},
    HybridModel{"245k", 6, 8, false},
};

// The static belongs to one instantiation, so two tables of the same type would share the patterns
// of whichever came first. Patterns keep the row order, which lets callers use one index for both.
template <class Table>
const std::vector<base::Pattern>& compiled(const Table& table) {
  static const std::vector<base::Pattern> patterns = [&table] {
    std::vector<base::Pattern> out;
    for (const auto& row : table) out.emplace_back(row.pattern);
    return out;
  }();
  return patterns;
}

constexpr std::string_view kHybridNote =
    "Los E-cores son más lentos: el render debe quedarse en los P-cores.";
constexpr std::string_view kX3dNote =
    "Tiene dos CCD y solo uno lleva la caché 3D: los hilos más potentes para el juego son los de ese CCD.";
constexpr std::string_view kBothNote =
    "Tiene dos CCD, ambos con caché 3D; mantener el render en uno evita la latencia entre ellos.";
constexpr std::string_view kPlainNote =
    "Tiene dos CCD: mantener el render en uno evita la latencia entre ellos.";

// A whole number of the value: integers, and doubles with an integral value.
std::optional<std::int64_t> whole_number(const Json& value) {
  if (value.is_number_integer()) return base::json_int(&value);
  if (value.is_number_float()) {
    const double x = value.get<double>();
    // The limit lies just under 2^63, about 9.22e18, so the cast stays in range. 16.0 gives 16,
    // while 16.5, infinity and NaN give nothing.
    if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 9.2e18) return static_cast<std::int64_t>(x);
  }
  return std::nullopt;
}

bool nonzero_whole(const Json& value) { return whole_number(value).value_or(0) != 0; }

Json optional_count(std::optional<std::int64_t> count) { return count ? Json(*count) : Json(nullptr); }

// Cores of the highest class present are the performance cores; with a single class that is all of
// them. Eight class-1 cores of two threads and sixteen class-0 cores of one give 24 cores, 32
// threads, 8 P-cores and 16 P-threads.
void from_core_records(Json& t, const std::vector<CoreRecord>& cores) {
  std::uint8_t top = 0;
  std::set<std::uint8_t> classes;
  std::int64_t threads = 0;
  for (const CoreRecord& core : cores) {
    classes.insert(core.efficiency_class);
    top = std::max(top, core.efficiency_class);
    threads += core.threads;
  }
  std::int64_t p_cores = 0;
  std::int64_t p_threads = 0;
  for (const CoreRecord& core : cores) {
    if (core.efficiency_class != top) continue;
    ++p_cores;
    p_threads += core.threads;
  }
  const auto n = static_cast<std::int64_t>(cores.size());
  t["cores"] = n;
  t["threads"] = threads;
  t["p_cores"] = p_cores;
  t["e_cores"] = n - p_cores;
  t["p_threads"] = p_threads;
  t["hybrid"] = classes.size() > 1;
}

void from_hybrid_models(Json& t, const std::string& lower_name) {
  t["source"] = "modelo";
  const bool intel =
      lower_name.find("intel") != std::string::npos || lower_name.find("core") != std::string::npos;
  const auto& patterns = compiled(kHybridModels);
  for (std::size_t i = 0; intel && i < kHybridModels.size(); ++i) {
    if (!patterns[i].found_in(lower_name)) continue;
    const HybridModel& row = kHybridModels[i];
    const int per_p = row.p_smt ? 2 : 1;
    t["cores"] = row.p_cores + row.e_cores;
    t["threads"] = per_p * row.p_cores + row.e_cores;
    t["p_cores"] = row.p_cores;
    t["e_cores"] = row.e_cores;
    t["p_threads"] = per_p * row.p_cores;
    t["hybrid"] = true;
    break;
  }
  // With no row matched p_cores is still null, so all the caller's cores are taken as performance
  // cores; an unknown count stays null.
  if (!nonzero_whole(t["p_cores"])) {
    t["p_cores"] = t["cores"];
    t["p_threads"] = t["threads"];
  }
}

// The pointers refer to elements of the core list passed to ccd_groups, so that list must outlive
// the groups and must not grow meanwhile.
struct CcdGroup {
  std::uint32_t l3_size = 0;
  std::vector<const CoreRecord*> cores;
};

// Gives each L3 cache the cores whose first mask shares a bit with its own. Masks compare only
// within one processor group: bit 0 of groups 0 and 1 are different processors.
std::vector<CcdGroup> ccd_groups(const std::vector<CoreRecord>& cores,
                                 const std::vector<L3CacheRecord>& caches) {
  std::vector<CcdGroup> groups;
  for (const L3CacheRecord& cache : caches) {
    CcdGroup group{cache.size, {}};
    for (const CoreRecord& core : cores) {
      if (core.has_mask && core.group == cache.group && (core.mask & cache.mask) != 0)
        group.cores.push_back(&core);
    }
    if (!group.cores.empty()) groups.push_back(std::move(group));
  }
  // Without a match, one group of size 0 holds all the cores. The result is therefore never empty,
  // which apply_l3_rule relies on when it takes the first size.
  if (groups.empty()) {
    CcdGroup all;
    for (const CoreRecord& core : cores) all.cores.push_back(&core);
    groups.push_back(std::move(all));
  }
  return groups;
}

long long size_mb(std::uint32_t bytes) {
  return static_cast<long long>(base::round_half_even(static_cast<double>(bytes) / kBytesPerMb));
}

// The sizes must be distinct and in descending order: a single entry means equal CCDs, and the
// front one belongs to the fast CCD. 100663296 and 33554432 bytes are listed as "96 MB y 32 MB".
std::string ccd_note(const std::vector<CcdGroup>& groups, const std::vector<std::uint32_t>& sizes) {
  if (groups.size() <= 1) return {};
  if (sizes.size() == 1) {
    return fmt::format(
        "Tu CPU tiene {} bloques de núcleos (CCD) iguales: conviene que el render use solo uno para evitar "
        "la "
        "latencia entre ellos.",
        groups.size());
  }
  std::string listed;
  for (const std::uint32_t size : sizes) {
    if (!listed.empty()) listed += " y ";
    listed += fmt::format("{} MB", size_mb(size));
  }
  return fmt::format(
      "Tu CPU tiene {} bloques de núcleos (CCD) con distinta caché L3: {}. Los hilos más potentes para el "
      "juego "
      "son los del CCD con {} MB (caché 3D).",
      groups.size(), listed, size_mb(sizes.front()));
}

// The L3 rule; true when it applied, and the record is then complete.
bool apply_l3_rule(Json& t, const std::vector<CoreRecord>& cores, const std::vector<L3CacheRecord>& caches,
                   const std::string& lower_name) {
  if (caches.size() < 2) return false;
  const std::vector<CcdGroup> groups = ccd_groups(cores, caches);
  std::vector<std::uint32_t> sizes;
  for (const CcdGroup& group : groups) sizes.push_back(group.l3_size);
  std::sort(sizes.begin(), sizes.end(), std::greater<>());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  // The sizes come from these same groups, so the search finds one; among equal groups the first
  // in buffer order is the fast one.
  const auto fast = std::find_if(groups.begin(), groups.end(),
                                 [&](const CcdGroup& group) { return group.l3_size == sizes.front(); });
  // The class is taken within the chosen group, so its own fastest cores are counted even if
  // another group has a higher class.
  std::uint8_t top = 0;
  for (const CoreRecord* core : fast->cores) top = std::max(top, core->efficiency_class);
  std::int64_t fast_cores = 0;
  std::int64_t fast_threads = 0;
  for (const CoreRecord* core : fast->cores) {
    if (core->efficiency_class != top) continue;
    ++fast_cores;
    fast_threads += core->threads;
  }
  std::set<std::uint32_t> cache_sizes;
  for (const L3CacheRecord& cache : caches) cache_sizes.insert(cache.size);
  t["fast_cores"] = fast_cores;
  t["fast_threads"] = fast_threads;
  t["note"] = ccd_note(groups, sizes);
  t["ccds"] = caches.size();
  t["source"] = "Windows (núcleos y caché L3)";
  t["smt"] = fast_threads > fast_cores;
  // Caches of 96 and 32 MB give "x3d". Equal sizes alone do not tell a plain processor from one
  // with 3D cache on both CCDs, so the name decides.
  if (cache_sizes.size() >= 2)
    t["ccd_kind"] = "x3d";
  else if (lower_name.find("x3d") != std::string::npos)
    t["ccd_kind"] = "both";
  else
    t["ccd_kind"] = nullptr;
  return true;
}

void apply_ccd_models(Json& t, const std::string& lower_name) {
  if (lower_name.find("ryzen") == std::string::npos) return;
  const std::int64_t cores = whole_number(t["cores"]).value_or(0);
  const auto& patterns = compiled(kCcdModels);
  for (std::size_t i = 0; i < kCcdModels.size(); ++i) {
    const CcdModel& row = kCcdModels[i];
    // The count must allow for two full CCDs: a 9950x name with 8 cores, or with none known (read
    // as 0), stays a single CCD.
    if (!patterns[i].found_in(lower_name) || cores < 2 * row.cores_per_ccd) continue;
    std::int64_t threads = whole_number(t["threads"]).value_or(0);
    if (threads < 0 || threads > std::numeric_limits<std::uint32_t>::max()) threads = 0;
    const std::int64_t divisor = cores >= 2 ? cores : 1;
    // Integer division: 32 threads over 16 cores give 2, so a CCD of 8 cores has 16 fast threads.
    const std::int64_t per_core = threads / divisor;
    t["ccds"] = 2;
    t["fast_cores"] = row.cores_per_ccd;
    t["fast_threads"] = per_core >= 2 ? row.cores_per_ccd * per_core : row.cores_per_ccd;
    t["smt"] = per_core >= 2;
    t["ccd_kind"] = row.kind.empty() ? Json(nullptr) : Json(row.kind);
    t["note"] = row.kind == "x3d" ? kX3dNote : row.kind.empty() ? kPlainNote : kBothNote;
    return;
  }
}

}  // namespace

std::optional<std::vector<CoreRecord>> parse_core_records(std::span<const std::uint8_t> buffer) {
  std::vector<CoreRecord> records;
  walk_records(buffer, [&](std::size_t at, std::uint32_t relationship, std::uint32_t) {
    if (relationship != kRelationProcessorCore) return true;
    // GroupCount is the last fixed field read, so a record cut before its end stops the walk and
    // keeps the cores already parsed.
    if (!fits(buffer, at, kGroupCountAt + 2) || !fits(buffer, at, kEfficiencyClassAt + 1)) return false;
    CoreRecord core;
    core.efficiency_class = buffer[at + kEfficiencyClassAt];
    const auto group_count = read_at<std::uint16_t>(buffer, at + kGroupCountAt);
    // The count comes from the buffer, so each entry is checked before it is read; those that fit
    // are kept.
    for (std::size_t i = 0; i < group_count; ++i) {
      const std::size_t entry = at + kGroupAffinitiesAt + i * kGroupAffinitySize;
      if (!fits(buffer, entry, kGroupAffinitySize)) break;
      const auto mask = read_at<std::uint64_t>(buffer, entry);
      if (i == 0) {
        core.has_mask = true;
        core.mask = mask;
        core.group = read_at<std::uint16_t>(buffer, entry + 8);
      }
      core.threads += static_cast<std::uint32_t>(std::popcount(mask));
    }
    records.push_back(core);
    return true;
  });
  if (records.empty()) return std::nullopt;
  return records;
}

std::optional<std::vector<L3CacheRecord>> parse_l3_records(std::span<const std::uint8_t> buffer) {
  std::vector<L3CacheRecord> records;
  walk_records(buffer, [&](std::size_t at, std::uint32_t relationship, std::uint32_t) {
    if (relationship != kRelationCache) return true;
    if (!fits(buffer, at, kCacheHead)) return false;
    // Other cache levels and records too short for the group field are skipped, and the walk goes
    // on.
    if (buffer[at + kCacheLevelAt] != kLevel3 || !fits(buffer, at, kCacheNeeded)) return true;
    const auto mask = read_at<std::uint64_t>(buffer, at + kCacheMaskAt);
    if (mask == 0) return true;
    records.push_back({read_at<std::uint32_t>(buffer, at + kCacheSizeAt),
                       read_at<std::uint16_t>(buffer, at + kCacheGroupAt), mask});
    return true;
  });
  if (records.empty()) return std::nullopt;
  return records;
}

Json cpu_topology_of(std::optional<std::span<const std::uint8_t>> buffer, std::string_view name,
                     std::optional<std::int64_t> cores, std::optional<std::int64_t> threads) {
  const auto core_records = buffer ? parse_core_records(*buffer) : std::nullopt;
  const auto l3_records = buffer ? parse_l3_records(*buffer) : std::nullopt;
  const std::string lower_name = base::to_lower_utf8(name);

  // Defaults for a plain processor with one CCD; a member no later stage touches keeps its value.
  // ccd_kind is not among them, so it is absent unless a CCD rule applied.
  Json t = Json::object();
  t["cores"] = optional_count(cores);
  t["threads"] = optional_count(threads);
  t["p_cores"] = nullptr;
  t["e_cores"] = 0;
  t["p_threads"] = nullptr;
  t["hybrid"] = false;
  t["ccds"] = 1;
  t["fast_cores"] = nullptr;
  t["fast_threads"] = nullptr;
  t["source"] = "Windows";
  t["note"] = "";

  if (core_records)
    from_core_records(t, *core_records);
  else
    from_hybrid_models(t, lower_name);

  // Must follow the counts, which set p_cores and p_threads, and precede the CCD rules, which
  // replace the fast pair with the cores of one CCD.
  t["fast_cores"] = t["p_cores"];
  t["fast_threads"] = t["p_threads"];
  const auto fast_cores = whole_number(t["fast_cores"]).value_or(0);
  const auto fast_threads = whole_number(t["fast_threads"]).value_or(0);
  t["smt"] = fast_cores != 0 && fast_threads != 0 && fast_threads > fast_cores;

  // Matching cores to caches needs both lists. When the rule applies, its note stands and neither
  // the hybrid note nor the Ryzen table is used.
  if (core_records && l3_records && apply_l3_rule(t, *core_records, *l3_records, lower_name)) return t;
  if (t["hybrid"] == true) {
    t["note"] = kHybridNote;
    return t;
  }
  apply_ccd_models(t, lower_name);
  return t;
}

std::string cpu_topology_text(const Json& topology) {
  const Json* cores = base::json_member(topology, "cores");
  const auto count = cores ? whole_number(*cores) : std::nullopt;
  if (!count || *count == 0) return {};
  auto part = [&](std::string_view key) {
    const Json* value = base::json_member(topology, key);
    return base::py_str(value ? *value : Json());
  };
  const bool hybrid = base::json_bool(base::json_member(topology, "hybrid")) == true;
  std::string text = fmt::format("{} núcleos físicos", *count);
  if (hybrid) text += fmt::format(" ({} P-cores + {} E-cores)", part("p_cores"), part("e_cores"));
  text += fmt::format(" · {} hilos", part("threads"));
  if (hybrid) text += fmt::format(" ({} en P-cores)", part("p_threads"));
  const Json* ccds = base::json_member(topology, "ccds");
  // Halves the total, so 16 cores read as "2 CCD de 8 núcleos". Other CCD counts add nothing.
  if (ccds && whole_number(*ccds) == 2) text += fmt::format(" · 2 CCD de {} núcleos", *count / 2);
  return text;
}

std::optional<std::uint64_t> efficiency_mask_of(std::span<const std::uint8_t> buffer) {
  const auto cores = parse_core_records(buffer);
  if (!cores || cores->size() < 2) return std::nullopt;
  const auto [low, high] = std::minmax_element(
      cores->begin(), cores->end(),
      [](const CoreRecord& a, const CoreRecord& b) { return a.efficiency_class < b.efficiency_class; });
  if (low->efficiency_class == high->efficiency_class) return std::nullopt;
  std::uint64_t mask = 0;
  for (const CoreRecord& core : *cores) {
    // A mask covers the processors of one group, so bits from another group would name the wrong
    // ones. With P-cores on bits 0 to 15 and E-cores on 16 to 31 the result is 0xFFFF0000.
    if (core.efficiency_class == low->efficiency_class && core.has_mask && core.group == 0) mask |= core.mask;
  }
  // The slowest cores may all lie outside group 0; the answer is then nothing, not a mask that
  // selects no processor.
  if (mask == 0) return std::nullopt;
  return mask;
}

}  // namespace vq::hardware
