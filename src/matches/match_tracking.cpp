/*
 * Drives a match from the first sighting of a server to its close. Each tick takes the main lock,
 * updates the tracked server, and then opens a match, samples the open one or closes it. Opening
 * works out which game runs, takes its settings analysis, files the settings in the store document
 * under short hashes of their content, and resets the frame slot. The tracked server and the open
 * match are separate state: the first carries the waiting time, the second keeps the address it
 * was opened on.
 */
#include "matches/match_tracking.h"

#include <algorithm>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/pattern.h"
#include "base/py_json.h"
#include "base/sha1.h"
#include "base/unicode.h"
#include "common/games.h"
#include "gamesettings/config_file_variants.h"
#include "matches/match_close.h"
#include "matches/match_numbers.h"
#include "matches/match_sample.h"

namespace vq::matches {
namespace {

// Signatures are cut from SHA-1 hex text, so 10 characters keep 40 bits and 12 keep 48. They are
// the keys of the stored configurations: another length would file the same settings again under a
// new key.
constexpr std::size_t kSignatureChars = 10;
constexpr std::size_t kFullSignatureChars = 12;

// The anchors make the whole key match, without regard to case and with an optional @number at its
// end: WindowX@0 is ignored, WindowXScale is not. The time and count words may stand anywhere
// among word characters. Being static, the pattern is built once, on first use.
const base::Pattern& ignored_keys_pattern() {
  static const base::Pattern pattern(
      "(?i)^(detectedfrequencyghz|detectedmemoryamountmb|detected\\w*|windowx|windowy|viewed\\w*|"
      "lastsaveddrivetype|essdi|displaydriverversionrecommended|recommendedset|"
      "\\w*(timestamp|utctime|lastplayed|lastseen|lastlogin|playtime|sessioncount|launchcount)\\w*)(@\\d+)?"
      "$");
  return pattern;
}

struct KnownGame {
  std::string_view id;
  std::string_view name;
  std::string_view cfg;
};

constexpr KnownGame kBlackOps7{"bo7", "Black Ops 7", "cod25"};
constexpr KnownGame kModernWarfare4{"mw4", "Modern Warfare 4", "cod26"};

std::optional<KnownGame> known_game(const base::Json& gid) {
  if (gid == kBlackOps7.id) return kBlackOps7;
  if (gid == kModernWarfare4.id) return kModernWarfare4;
  return std::nullopt;
}

const base::Json& worker_key(const base::Json& analysis) {
  return member_or_null(member_or_null(analysis, "worker"), "key");
}

base::Json object_or_empty(base::Json value) {
  return value.is_object() ? std::move(value) : base::Json::object();
}

// The last component of a path, cut at either separator.
std::string file_name_of(const base::Json& path) {
  if (!path.is_string()) return {};
  const std::string& text = path.get_ref<const std::string&>();
  const std::size_t cut = text.find_last_of("\\/");
  return cut == std::string::npos ? text : text.substr(cut + 1);
}

std::string signature_of(const base::Json& object, std::size_t chars) {
  return base::sha1_hex(config_signature_text(object)).substr(0, chars);
}

// Turns the list of entries into one object keyed by uid. Entries that are not objects or have an
// empty uid are skipped, and when a uid occurs twice the later value wins.
base::Json full_configuration(const base::Json& entries) {
  base::Json full = base::Json::object();
  if (!entries.is_array()) return full;
  for (const base::Json& entry : entries) {
    if (!entry.is_object()) continue;
    const base::Json& uid = member_or_null(entry, "uid");
    if (!base::json_truthy(uid)) continue;
    full[base::py_str_exact(uid)] = member_or_null(entry, "value");
  }
  return full;
}

base::Json filtered_configuration(const base::Json& full) {
  base::Json filtered = base::Json::object();
  for (const auto& [key, value] : full.items()) {
    if (!is_ignored_config_key(key)) filtered[key] = value;
  }
  return filtered;
}

// Files a configuration under its signature; an entry already there is kept.
void file_configuration(base::Json& document, std::string_view section, const std::string& signature,
                        const base::Json& configuration) {
  // The first configuration filed under a signature stays, since equal signatures stand for equal
  // content. A section that is not an object is left as it is.
  base::Json& entries = document[std::string(section)];
  if (entries.is_object() && !entries.contains(signature)) entries[signature] = configuration;
}

// Joins the known parts as city, then country; with one part missing the other stands alone
// without a comma, and with neither the result is null.
base::Json server_city(const base::Json& server) {
  const base::Json& geo = member_or_null(server, "geo");
  std::string city;
  for (const char* key : {"city", "country"}) {
    const base::Json& part = member_or_null(geo, key);
    if (!base::json_truthy(part)) continue;
    if (!city.empty()) city += ", ";
    city += base::py_str_exact(part);
  }
  return city.empty() ? base::Json() : base::Json(city);
}

struct GameNames {
  base::Json game;
  base::Json gid;
};

// A recognised running game supplies both names. Otherwise the settings file name decides the gid,
// with cod26 tested before cod25, while a name given by the context takes precedence over the one
// derived from the file. The gid stays null when neither tag is found.
GameNames game_names(const std::optional<base::Json>& entry, const base::Json& context,
                     std::string_view file) {
  if (entry) return {member_or_null(*entry, "name"), member_or_null(*entry, "id")};
  const std::string lower = base::to_lower_utf8(file);
  const bool mw4 = lower.find("cod26") != std::string::npos;
  const bool bo7 = lower.find("cod25") != std::string::npos;
  const base::Json& named = member_or_null(context, "game");
  GameNames names;
  names.game = base::json_truthy(named) ? named
                                        : base::Json(mw4   ? "Modern Warfare 4"
                                                     : bo7 ? "Black Ops 7"
                                                           : "VQ");
  names.gid = mw4 ? base::Json("mw4") : bo7 ? base::Json("bo7") : base::Json();
  return names;
}

base::Json server_of_tick(const base::Json& snapshot, bool game_running) {
  if (!game_running) return nullptr;
  const base::Json& server = member_or_null(member_or_null(snapshot, "server"), "server");
  if (!base::json_truthy(server)) return nullptr;
  return member_or_null(server, "ip");
}

}  // namespace

bool is_ignored_config_key(std::string_view key) { return ignored_keys_pattern().found_in(key); }

std::string config_signature_text(const base::Json& object) {
  std::vector<std::pair<std::string, const base::Json*>> pairs;
  if (object.is_object()) {
    for (const auto& [key, value] : object.items()) pairs.emplace_back(key, &value);
  }
  // Sorting makes the text depend on the settings and not on the order they were inserted in;
  // otherwise the same configuration could get two signatures. The pointers stay valid because the
  // object is not changed meanwhile.
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  base::Json list = base::Json::array();
  for (const auto& [key, value] : pairs) list.push_back(base::Json::array({key, *value}));
  // Hashing uses the store file's writer, so a change to that writer's separators or escaping also
  // changes every signature taken afterwards, and known configurations would be filed again.
  return matches_file_text(list);
}

std::optional<base::Json> match_game_entry(MatchStore& store) {
  const base::Json process = store.host->game_process();
  if (!store.host->game_running() || !base::json_truthy(process)) return std::nullopt;
  const base::Json& exe = member_or_null(process, "exe");
  // The process name stands in when the executable is unknown, so the entry's exe field may hold a
  // bare name.
  const base::Json key = base::json_truthy(exe) ? exe : member_or_null(process, "name");
  const std::string name = key.is_string() ? key.get<std::string>() : std::string();
  const std::optional<common::CodTitle> title = common::cod_title_for_exe(base::to_lower_utf8(name));
  if (!title) return std::nullopt;
  base::Json entry = base::Json::object();
  entry["id"] = title->tag;
  entry["name"] = title->title;
  entry["tag"] = title->cfg;
  entry["exe"] = key;
  return entry;
}

base::Json match_config_context(MatchStore& store, const base::Json& gid) {
  const std::optional<KnownGame> game = known_game(gid);
  const base::Json context = member_or_null(store.host->analysis_info(), "gc_ctx");
  // An unknown gid, no stored analysis context or a host that reports returns_false falls back to
  // the host's own configuration context.
  if (!game || !base::json_truthy(context) || store.host->returns_false()) {
    base::Json own = store.host->game_config_context();
    return own.is_object() && base::json_truthy(own) ? own : base::Json::object();
  }
  base::Json config = object_or_empty(store.host->app_config());
  config["_cfg_prefer"] = game->cfg;
  config["_cfg_avoid"] = base::Json::array();
  config["_cfg_strict"] = true;
  config["_cfg_game_name"] = game->name;

  base::Json analysis = object_or_empty(store.host->analyse_game_config(config, context));
  // The analysis is accepted when its file name carries the game's tag, such as cod25 for bo7. Any
  // other file yields an empty object, so that the match is not filed with another game's
  // settings.
  if (base::to_lower_utf8(file_name_of(member_or_null(analysis, "path"))).find(game->cfg) ==
      std::string::npos)
    return base::Json::object();
  if (base::json_truthy(worker_key(analysis))) return analysis;
  const base::Json& path = member_or_null(analysis, "path");
  // Reached when the first file has no worker key: the variants are analysed in turn and the first
  // one with a worker key wins. If none has it, the first analysis is returned after all.
  for (const std::string& variant :
       gamesettings::config_file_variants(path.is_string() ? path.get<std::string>() : "")) {
    base::Json chosen = config;
    chosen["game_config_file"] = variant;
    base::Json other = object_or_empty(store.host->analyse_game_config(chosen, context));
    if (base::json_truthy(worker_key(other))) return other;
  }
  return analysis;
}

// Needs state.server to be set, as it is read without a check; the tick sets it before calling.
// The settings are filed in the document in memory, and nothing is saved to disk here.
void open_match(MatchStore& store, MainState& state, const base::Json& server, double now,
                std::uint64_t stutters, std::uint64_t hitches) {
  const std::optional<base::Json> entry = match_game_entry(store);
  const base::Json context = entry ? match_config_context(store, member_or_null(*entry, "id"))
                                   : object_or_empty(store.host->game_config_context());
  const std::string file = file_name_of(member_or_null(context, "path"));
  const GameNames names = game_names(entry, context, file);
  const base::Json& snapshot_part = member_or_null(context, "snapshot");
  const base::Json snapshot = snapshot_part.is_object() ? snapshot_part : base::Json::object();
  const base::Json filtered = filtered_configuration(full_configuration(member_or_null(context, "entries")));

  OpenMatch match;
  match.server = state.server->address;
  match.game = names.game;
  match.gid = names.gid;
  match.exe = entry ? member_or_null(*entry, "exe") : base::Json();
  match.rwc = member_or_null(member_or_null(context, "worker"), "value");
  // Without a snapshot the signature stays null and nothing is filed, so an empty object does not
  // become a shared configuration.
  if (!snapshot.empty()) {
    const std::string sig = signature_of(snapshot, kSignatureChars);
    file_configuration(state.document, "configs", sig, snapshot);
    match.sig = sig;
  }
  if (!filtered.empty()) {
    const std::string fsig = signature_of(filtered, kFullSignatureChars);
    file_configuration(state.document, "fconfigs", fsig, filtered);
    match.fsig = fsig;
  }
  match.cfg_file = file.empty() ? base::Json() : base::Json(file);
  match.threads = member_or_null(store.host->cpu_topology(), "threads");
  match.city = server_city(server);
  // The match starts at the first sighting, so it includes the 45 s of waiting. Frames from that
  // wait are not in its histogram, because the frame slot is reset at the end of this method.
  match.start = state.server->first_seen;
  match.last_seen = now;
  match.stutter_base = stutters;
  match.hitch_base = hitches;
  state.open = std::move(match);
  *store.frames.lock() = FrameSlot{};
}

void match_tick(MatchStore& store, const base::Json& snapshot, bool game_running, std::uint64_t stutters,
                std::optional<double> frame_gen_share, std::uint64_t hitches) {
  const double now = store.clock();
  const auto state = store.main.lock();
  const base::Json ip = server_of_tick(snapshot, game_running);
  const bool has_server = base::json_truthy(ip);
  // A server seen before the game closed must not start the next game's 45 s on it.
  if (!game_running && !state->open) state->server.reset();

  if (has_server) {
    if (!state->server || !base::json_values_equal(state->server->address, ip)) {
      // The first sighting and any change of address restart the wait; later ticks on the same
      // server just move last_seen.
      state->server = TrackedServer{ip, now, now};
    }
    state->server->last_seen = now;
    if (state->open && !base::json_values_equal(state->open->server, ip)) {
      // The new server's first sighting was recorded above. Returning here keeps this tick, which
      // belongs to the new server, out of the old match's samples.
      close_match(store, *state);
      return;
    }
    if (!state->open) {
      // For a server first seen at 100, a tick at 144 returns and one at 145 opens the match.
      if (now - state->server->first_seen < kSecondsBeforeMatch) return;
      const base::Json& server = member_or_null(member_or_null(snapshot, "server"), "server");
      open_match(store, *state, server, now, stutters, hitches);
    }
  }
  if (!state->open) return;
  OpenMatch& match = *state->open;
  // The tick that opens a match falls through to here and takes its first sample. That sample has
  // no stutters or hitches, because the bases were just set to the same totals.
  if (has_server && base::json_values_equal(ip, match.server)) {
    match.last_seen = now;
    // A tick that reports no share keeps the last one reported.
    if (frame_gen_share) match.framegen = frame_gen_share;
    take_sample(store, match, snapshot, stutters, hitches);
  } else if (!game_running || now - match.last_seen > kServerAbsenceSecs) {
    // Reached without a server in the snapshot. If it was last seen at 200, a tick at 210 still
    // waits, without taking a sample, and one at 210.5 closes the match; a stopped game closes it
    // at once.
    close_match(store, *state);
  }
}

void match_tracking_off(MatchStore& store) {
  const auto state = store.main.lock();
  if (!state->open) state->server.reset();
}

}  // namespace vq::matches
