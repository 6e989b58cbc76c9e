/*
 * Decides whether an executable is a served game and describes it, using the configured entries, a
 * fixed list of other games and the pattern of the name. Configured entries are searched before
 * the fixed list, so a user's entry wins for the same executable. Old names and a missing settings
 * family are corrected on a copy, and the configuration itself stays untouched. is_served_game_exe
 * and game_info_for_exe share one lookup and turn to the name's pattern when it finds nothing.
 */
#include "common/games.h"

#include <algorithm>
#include <array>

#include "base/unicode.h"

namespace vq::common {

namespace {

struct OtherGame {
  std::string_view name;
  std::string_view exe;
};

// Recognised beside the served game, so that monitoring also works for them.
constexpr std::array kOtherGames{
    OtherGame{"Battlefield 6", "bf6.exe"},
    OtherGame{"Fortnite", "fortniteclient-win64-shipping.exe"},
    OtherGame{"Valorant", "valorant-win64-shipping.exe"},
    OtherGame{"Apex Legends", "r5apex.exe"},
    OtherGame{"Apex Legends", "r5apex_dx12.exe"},
    OtherGame{"Counter-Strike 2", "cs2.exe"},
    OtherGame{"Marvel Rivals", "marvel-win64-shipping.exe"},
    OtherGame{"PUBG", "tslgame.exe"},
    OtherGame{"Rainbow Six Siege", "rainbowsix.exe"},
    OtherGame{"Rainbow Six Siege", "rainbowsix_vulkan.exe"},
    OtherGame{"Overwatch 2", "overwatch.exe"},
    OtherGame{"Escape from Tarkov", "escapefromtarkov.exe"},
    OtherGame{"GTA V", "gta5.exe"},
    OtherGame{"GTA V Enhanced", "gta5_enhanced.exe"},
    OtherGame{"Delta Force", "deltaforceclient-win64-shipping.exe"},
};

constexpr CodTitle kBlackOps7{"bo7", "Black Ops 7", "cod25"};
constexpr CodTitle kModernWarfare4{"mw4", "Modern Warfare 4", "cod26"};

constexpr std::array kBlackOps7Maps{
    CodMap{"verdansk", "Verdansk", "grande"},           CodMap{"avalon", "Avalon", "grande"},
    CodMap{"havens_hollow", "Haven's Hollow", "chico"}, CodMap{"rebirth", "Rebirth Island", "chico"},
    CodMap{"fortunes_keep", "Fortune's Keep", "chico"},
};
constexpr std::array kModernWarfare4Maps{
    CodMap{"hajin", "Hajin", "grande"},           CodMap{"verdansk", "Verdansk", "grande"},
    CodMap{"rebirth", "Rebirth Island", "chico"}, CodMap{"zodiac", "Zodiac", "chico"},
    CodMap{"vondel", "Vondel", "chico"},
};

// Leaves `main` and `cod` unset; game_info_for_exe then reads them as false and true.
base::Json game_entry(std::string_view name, std::string_view exe, std::string_view cfg) {
  base::Json entry = base::Json::object();
  entry["name"] = name;
  entry["exe"] = exe;
  entry["cfg"] = cfg;
  return entry;
}

base::Json default_games() {
  base::Json games = base::Json::array();
  base::Json main = game_entry("Black Ops 7", "cod25-cod.exe", "cod25");
  main["main"] = true;
  games.push_back(std::move(main));
  games.push_back(game_entry("Modern Warfare 4", "cod.exe", "cod26"));
  games.push_back(game_entry("Modern Warfare 4", "cod26-cod.exe", "cod26"));
  return games;
}

// The entry's `exe` when it is a string.
const std::string* exe_of(const base::Json& entry) {
  if (!entry.is_object()) return nullptr;
  const auto exe = entry.find("exe");
  return exe != entry.end() && exe->is_string() ? &exe->get_ref<const std::string&>() : nullptr;
}

bool has_exe(const base::Json& entry, std::string_view exe) {
  const std::string* own = exe_of(entry);
  return own && base::ascii_iequals(*own, exe);
}

// True for an empty text as well, which lets looks_like_game_exe accept plain cod.exe; a caller
// that needs a digit must check the length itself.
bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An entry stored under an older name takes the title that its executable gives.
void update_old_name(base::Json& entry) {
  const auto name = entry.find("name");
  if (name == entry.end() || !name->is_string()) return;
  const auto& text = name->get_ref<const std::string&>();
  if (text != "Vequara" && text != "VQ") return;
  const std::string* exe = exe_of(entry);
  const std::string lower = exe ? base::ascii_lower(*exe) : std::string();
  // Without a usable executable `lower` is empty, so an entry "VQ" becomes Black Ops 7, whereas
  // "VQ" with Cod26-cod.exe becomes Modern Warfare 4.
  const bool modern_warfare = lower == "cod.exe" || lower.starts_with("cod26");
  *name = modern_warfare ? "Modern Warfare 4" : "Black Ops 7";
}

void fill_cod_exe_family(base::Json& entry) {
  if (!has_exe(entry, "cod.exe")) return;
  const auto cfg = entry.find("cfg");
  // A `cfg` that is missing, not a string or empty is filled in; a text already there is kept.
  if (cfg == entry.end() || !cfg->is_string() || cfg->get_ref<const std::string&>().empty())
    entry["cfg"] = "cod26";
}

base::Json other_game_entry(const OtherGame& game) {
  base::Json entry = game_entry(game.name, game.exe, "");
  // Written out because a missing `cod` counts as true in game_info_for_exe.
  entry["cod"] = false;
  return entry;
}

// The configured entries, or the built-in ones when `games` is missing, not an array or empty.
base::Json configured_games(const base::Json& config) {
  if (config.is_object()) {
    const auto games = config.find("games");
    if (games != config.end() && games->is_array() && !games->empty()) return *games;
  }
  return default_games();
}

void bring_up_to_date(base::Json& entry) {
  if (!entry.is_object()) return;
  update_old_name(entry);
  fill_cod_exe_family(entry);
}

// The first entry of the games table with this executable, found without building the whole
// table: the other games are appended only when no configured entry has their executable, and
// bringing entries up to date never changes an `exe`.
std::optional<base::Json> find_game_entry(std::string_view exe, const base::Json& config) {
  base::Json games = configured_games(config);
  for (base::Json& entry : games) {
    if (!has_exe(entry, exe)) continue;
    base::Json found = std::move(entry);
    bring_up_to_date(found);
    return found;
  }
  for (const OtherGame& game : kOtherGames) {
    if (base::ascii_iequals(game.exe, exe)) return other_game_entry(game);
  }
  return std::nullopt;
}

// The member's value when `accept` says it fits, else the fallback.
base::Json member_or(const base::Json& entry, const char* key, bool (*accept)(const base::Json&),
                     base::Json fallback) {
  // `accept` sees only a member that exists, so a missing one and one of the wrong type both end
  // in the fallback.
  const auto member = entry.find(key);
  return member != entry.end() && accept(*member) ? *member : fallback;
}

}  // namespace

base::Json games_table(const base::Json& config) {
  base::Json table = configured_games(config);
  for (const OtherGame& game : kOtherGames) {
    // Compared by executable, not by title, so both Apex Legends entries can be added, and a
    // configured bf6.exe under another title keeps Battlefield 6 out.
    const bool named =
        std::any_of(table.begin(), table.end(), [&](const base::Json& e) { return has_exe(e, game.exe); });
    if (!named) table.push_back(other_game_entry(game));
  }
  for (base::Json& entry : table) bring_up_to_date(entry);
  return table;
}

bool is_served_game_exe(std::string_view exe, const base::Json& config) {
  const std::string lower = base::ascii_lower(exe);
  if (config.is_object()) {
    const auto names = config.find("game_process_names");
    if (names != config.end() && names->is_array()) {
      for (const base::Json& name : *names) {
        if (name.is_string() && base::ascii_iequals(name.get_ref<const std::string&>(), lower)) return true;
      }
    }
  }
  // The lookup includes the other games, so bf6.exe is served without any configuration; the
  // pattern catches numbered names that no table lists, such as cod27-cod.exe.
  return find_game_entry(lower, config) || looks_like_game_exe(lower);
}

bool looks_like_game_exe(std::string_view lower_name) {
  // Seven is the length of "cod" plus ".exe", the least for which the subtraction below does not
  // wrap around.
  if (lower_name.size() < 7 || !lower_name.starts_with("cod") || !lower_name.ends_with(".exe")) return false;
  // For cod25-cod.exe, 13 characters, this takes 6 after "cod", giving "25-cod", and dropping
  // "-cod" leaves "25"; cod.exe leaves nothing, which also passes.
  std::string_view middle = lower_name.substr(3, lower_name.size() - 7);
  if (middle.ends_with("-cod")) middle.remove_suffix(4);
  return all_digits(middle);
}

std::optional<std::string> cod_tag_of_exe(std::string_view lower_name) {
  constexpr std::string_view kSuffix = "-cod.exe";
  if (!lower_name.starts_with("cod") || !lower_name.ends_with(kSuffix)) return std::nullopt;
  // Demands at least one digit: cod-cod.exe has 11 characters, under the 12 needed, and gives
  // nothing although looks_like_game_exe accepts it.
  if (lower_name.size() < 3 + kSuffix.size() + 1) return std::nullopt;
  // For cod25-cod.exe this is 13 - 3 - 8 = 2 characters, "25", hence the tag "cod25".
  const std::string_view digits = lower_name.substr(3, lower_name.size() - 3 - kSuffix.size());
  if (!all_digits(digits)) return std::nullopt;
  return std::string("cod").append(digits);
}

std::optional<CodTitle> cod_title_for_exe(std::string_view exe) {
  const std::string lower = base::ascii_lower(exe);
  std::optional<std::string> tag = cod_tag_of_exe(lower);
  // cod.exe carries no number, so its family is given here; it must agree with the one in
  // fill_cod_exe_family.
  if (!tag && lower == "cod.exe") tag = "cod26";
  if (tag == "cod25") return kBlackOps7;
  if (tag == "cod26") return kModernWarfare4;
  return std::nullopt;
}

// The spans point into constant tables that live as long as the program, so callers may keep them.
std::span<const CodMap> cod_maps(std::string_view tag) {
  if (tag == kBlackOps7.tag) return kBlackOps7Maps;
  if (tag == kModernWarfare4.tag) return kModernWarfare4Maps;
  return {};
}

base::Json game_info_for_exe(std::string_view exe, const base::Json& config) {
  const std::string lower = base::ascii_lower(exe);
  base::Json info = base::Json::object();
  if (const std::optional<base::Json> entry = find_game_entry(lower, config)) {
    const auto any = [](const base::Json&) { return true; };
    const auto non_empty_text = [](const base::Json& v) {
      return v.is_string() && !v.get_ref<const std::string&>().empty();
    };
    const auto boolean = [](const base::Json& v) { return v.is_boolean(); };
    // `name` is copied whatever its type and is null when missing. The entry was matched by its
    // `exe`, so that one is a string, in the entry's own spelling rather than the caller's.
    info["title"] = member_or(*entry, "name", any, nullptr);
    info["exe"] = member_or(*entry, "exe", any, nullptr);
    info["cfg"] = member_or(*entry, "cfg", non_empty_text, "");
    info["main"] = member_or(*entry, "main", boolean, false);
    info["cod"] = member_or(*entry, "cod", boolean, true);
    return info;
  }
  // Without an entry the name alone decides: cod27-cod.exe gives "Call of Duty (cod27)" with cfg
  // "cod27", and a name without a tag gives plain "Call of Duty" with an empty cfg. Whether the
  // executable is a game is not checked here.
  const std::optional<std::string> tag = cod_tag_of_exe(lower);
  info["title"] = tag ? "Call of Duty (" + *tag + ")" : std::string("Call of Duty");
  info["exe"] = exe;
  info["cfg"] = tag.value_or("");
  info["main"] = false;
  info["cod"] = true;
  return info;
}

}  // namespace vq::common
