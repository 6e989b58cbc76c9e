/*
 * Weighs check rows by their JSON fields alone: a class from 4 down to 1, a manual test, a sort
 * order, two list walkers and a score. The walkers and the score share the same small row tests
 * and id tables, so a change to one of these can shift several results at once. Each walker gives
 * one row per call and keeps its position between calls, in the caller's variable for the action
 * list and in the object for the manual list.
 */
#include "checks/check_ranking.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/rounding.h"

namespace vq::checks {
namespace {

using base::Json;

constexpr std::array<std::string_view, 2> kRequiredIds{"tpm", "secure_boot"};

constexpr std::array<std::string_view, 7> kHighIds{"pcie",      "net_type",     "game_dvr",      "nv_power",
                                                   "ram_speed", "ram_channels", "render_workers"};
constexpr std::string_view kHighIdPrefix = "refresh_";
constexpr std::array<std::string_view, 11> kHighRules{"fps",      "dxr",       "vram",     "vsync",
                                                      "reflex",   "antilag",   "display",  "refresh",
                                                      "framegen", "streaming", "shaderpre"};

constexpr std::array<std::string_view, 40> kMediumIds{
    "power_plan",  "hags",          "core_isolation", "vbs",        "windowed_opt",   "auto_hdr",
    "win_vrr",     "cpu_max_state", "nv_texq",        "nv_shader",  "nv_refresh",     "nv_vsync",
    "nv_threaded", "gpu_power",     "rebar",          "game_disk",  "ram_total",      "net_speed",
    "nv_frl",      "pagefile",      "nv_dlss_fg",     "nv_dlss_rr", "nv_dlss_srmode", "nv_dlss_fgmode",
    "nv_vrr",      "nv_lowlat",     "nv_overlay",     "nv_capture", "nv_photo",       "mmcss",
    "usb_suspend", "mouse_raw",     "win_transp",     "nic_tune",   "qos_dscp",       "wu_p2p",
    "net_bloat",   "wifi_power",    "defender_excl",  "msi_mode"};
constexpr std::array<std::string_view, 24> kMediumRules{
    "ao",        "vol",        "ssr",        "eco",         "scale",       "brass",
    "stlod",     "shadow",     "upmode",     "dynres",      "ambient",     "corpses",
    "persdmg",   "sunclip",    "particle",   "textures",    "bloodlim",    "marksown",
    "texfilter", "motionblur", "corpsecull", "worldstream", "shaderusage", "proberelight"};

// Facts and settings the program cannot change: the player handles them, guided by the row.
constexpr std::array<std::string_view, 30> kManualIds{
    "board",    "bios_ver",  "ucode",       "secure_boot",    "tpm",          "pcie",
    "rebar",    "gpu_power", "gpu_driver",  "ram_total",      "ram_channels", "ram_speed",
    "cpu",      "smt",       "x3d_driver",  "pagefile",       "game_disk",    "game_disk_free",
    "net_type", "net_speed", "net_bloat",   "core_isolation", "vbs",          "hypervisor",
    "reboot",   "stutter",   "hwacc_steam", "nv_other",       "nv_overlay",   "nv_capture"};
constexpr std::array<std::string_view, 3> kGuidingActions{"open", "info", "guide"};
constexpr std::array<std::string_view, 2> kNeverManualItems{"core_isolation", "vbs"};

constexpr std::uint32_t kRequiredClass = 4;
constexpr std::uint32_t kHighClass = 3;
constexpr std::uint32_t kMediumClass = 2;
constexpr std::uint32_t kLowClass = 1;

// The headline's threshold: a PC this ready is almost there.
constexpr std::int64_t kAlmostReadyScore = 85;

// An absent word is never listed, so callers can pass an optional field without testing it first.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::optional<std::string_view> word) {
  return word && std::find(list.begin(), list.end(), *word) != list.end();
}

std::optional<std::string_view> text_of(const Json& row, std::string_view key) {
  return base::json_text(base::json_member(row, key));
}

bool status_is(const Json& row, std::string_view word) { return text_of(row, "status") == word; }
bool is_failing(const Json& row) { return status_is(row, "red") || status_is(row, "yellow"); }

std::optional<std::string_view> action_type(const Json& row) {
  return base::json_text(base::json_member(base::json_member(row, "action"), "type"));
}

// An action of JSON null counts as no action.
bool has_action(const Json& row) {
  const Json* action = base::json_member(row, "action");
  return action != nullptr && !action->is_null();
}

// An empty text still counts as a rule here, while HomeManualItems::next tests the rule for
// truthiness.
bool rule_missing(const Json& row) {
  const Json* rule = base::json_member(row, "rule");
  return rule == nullptr || rule->is_null();
}

bool of_bf6_file(const Json& row) { return text_of(row, "cat") == kCatBf6File; }

}  // namespace

// The tables are tried from the highest class down, so a row whose id and rule fall into different
// classes gets the higher one: id `hags` with rule `fps` gives 3, not 2. A row found in no table
// gets 1.
std::uint32_t check_priority(const Json& row) {
  const auto id = text_of(row, "id");
  const auto rule = text_of(row, "rule");
  if (listed(kRequiredIds, id)) return kRequiredClass;
  // The prefix must stand at the start of the id, so `nv_refresh` is not caught here and stays in
  // the medium class.
  if (listed(kHighIds, id) || (id && id->starts_with(kHighIdPrefix))) return kHighClass;
  if (listed(kHighRules, rule)) return kHighClass;
  if (listed(kMediumIds, id) || listed(kMediumRules, rule)) return kMediumClass;
  return kLowClass;
}

bool is_manual_check(const Json& row) {
  // A listed id is manual whatever its status, rule or action.
  if (listed(kManualIds, text_of(row, "id"))) return true;
  if (status_is(row, "manual")) return true;
  // A guiding action alone is not enough: a row with a rule and an `info` action still counts as
  // one the program can fix.
  return rule_missing(row) && listed(kGuidingActions, action_type(row));
}

// The class outweighs the colour, so a yellow row of class 3 goes before a red one of class 2.
// Rows equal in class, redness and having an action compare false both ways, as a sort needs, and
// a stable sort leaves them in their given order.
bool check_rank_less(const Json& a, const Json& b) {
  const std::uint32_t class_a = check_priority(a);
  const std::uint32_t class_b = check_priority(b);
  if (class_a != class_b) return class_a > class_b;
  const bool red_a = status_is(a, "red");
  const bool red_b = status_is(b, "red");
  if (red_a != red_b) return red_a;
  return has_action(a) && !has_action(b);
}

// Start with `next` at 0 and pass the same variable until null comes back. The pointer leads into
// `rows`, so the array must not change while it is in use.
const Json* home_action_row(const Json& rows, std::size_t& next) {
  if (!rows.is_array()) return nullptr;
  while (next < rows.size()) {
    // The position moves on before the row is tested, so a returned row is not given again by the
    // next call.
    const Json& row = rows[next++];
    if (!is_manual_check(row) && is_failing(row) && !of_bf6_file(row)) return &row;
  }
  return nullptr;
}

// The filter is its own and does not call is_manual_check, so changing the one does not change the
// other.
std::optional<Json> HomeManualItems::next() {
  if (!rows_.is_array()) return std::nullopt;
  // The limit counts items given, not rows looked at; skipped rows use up none of the six.
  while (given_ < kLimit && position_ < rows_.size()) {
    const Json& row = rows_[position_++];
    if (!is_failing(row)) continue;
    // A row without an action type passes; only a type outside the guiding ones rules it out.
    if (const auto type = action_type(row); type && !listed(kGuidingActions, type)) continue;
    if (const Json* rule = base::json_member(row, "rule"); rule != nullptr && base::json_truthy(*rule))
      continue;
    if (listed(kNeverManualItems, text_of(row, "id"))) continue;
    ++given_;
    Json item = Json::object();
    for (const std::string_view key : {"id", "name", "action", "status"}) {
      // A missing member becomes null, so every item has all four keys.
      const Json* member = base::json_member(row, key);
      item[std::string(key)] = member != nullptr ? *member : Json(nullptr);
    }
    return item;
  }
  return std::nullopt;
}

// The score is the share of ready rows among ready and pending ones: 17 ready and 3 pending give
// 85, which just reaches the almost-ready headline. Rows with any other status count in neither
// sum.
Json home_score(const Json& rows) {
  std::int64_t ready = 0;
  std::int64_t pending = 0;
  std::int64_t custom = 0;
  std::int64_t hw_notes = 0;
  bool req_missing = false;
  if (rows.is_array()) {
    for (const Json& row : rows) {
      if (of_bf6_file(row)) continue;
      // Must come before the manual test: both required ids are in the manual table, so the
      // `continue` below would pass them over.
      if (listed(kRequiredIds, text_of(row, "id")) && status_is(row, "red")) req_missing = true;
      if (is_manual_check(row)) {
        // Manual rows are only noted and never lower the score, since the program cannot fix them.
        if (is_failing(row)) ++hw_notes;
        continue;
      }
      if (status_is(row, "green")) {
        ++ready;
      } else if (status_is(row, "ignored")) {
        // A row the player chose to ignore counts as ready, so it does not hold the score down;
        // `custom` counts it a second time only to choose the headline.
        ++ready;
        ++custom;
      } else if (is_failing(row)) {
        ++pending;
      }
    }
  }
  const std::int64_t total = ready + pending;
  // With nothing to count the score is 100, which also avoids dividing by zero.
  const std::int64_t score = total == 0
                                 ? 100
                                 : static_cast<std::int64_t>(base::round_half_away(
                                       static_cast<double>(ready) * 100.0 / static_cast<double>(total)));
  std::string_view label;
  std::string_view level;
  // Judged by the pending count and not by the score, because rounding can hide a pending row: 199
  // ready and 1 pending is 99.5, shown as 100, yet the level stays yellow.
  if (pending > 0) {
    level = "yellow";
    label =
        score >= kAlmostReadyScore ? "Casi lista · faltan pocos ajustes" : "Mejoras de software disponibles";
  } else {
    level = "green";
    label = custom > 0 ? "Optimizada a tu medida" : "Lista para competir";
  }
  Json out = Json::object();
  out["score"] = score;
  out["ready"] = ready;
  out["total"] = total;
  out["pending"] = pending;
  out["custom"] = custom;
  out["hw_notes"] = hw_notes;
  out["req_missing"] = req_missing;
  out["label"] = std::string(label);
  out["level"] = std::string(level);
  return out;
}

}  // namespace vq::checks
