/*
 * Decides by text alone where settings files may lie and which found file is used; nothing here
 * touches the disk. The places read from the machine become an ordered folder list without
 * repeats, and the name tests then tell which entries of a folder count. The files found are
 * sorted newest first before one is chosen, because the choice takes the first fitting file and
 * does not look at times itself. Names are compared in lower case, while the paths handed back
 * keep their own spelling.
 */
#include "gamesettings/config_paths.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "base/unicode.h"

namespace vq::gamesettings {
namespace {

using base::Json;

// Searched for only in lower-cased text, so it has to stay in lower case.
constexpr std::string_view kBackupMarker = "_bu";
constexpr std::string_view kPlayers = "players";
constexpr std::string_view kGameSubfolders[] = {"players", "Players", "main\\players"};
constexpr int kFoldersAboveExecutable = 4;

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::string lower(std::string_view text) { return base::to_lower_utf8(text); }

std::string join_all(std::string_view base, std::initializer_list<std::string_view> names) {
  std::string path(base);
  for (const std::string_view name : names) path = path_join(path, name);
  return path;
}

// The folder that holds a path, or nothing at a root ("C:\", "\").
std::optional<std::string> parent_folder(std::string_view path) {
  // Drops trailing separators but leaves "C:\" whole, since "C:" without its backslash means the
  // drive's current folder and not its root.
  while (path.size() > 1 && is_separator(path.back()) && !(path.size() == 3 && path[1] == ':')) {
    path.remove_suffix(1);
  }
  const std::size_t last = path.find_last_of("\\/");
  // After the loop only a root can still end in a separator, so this stops the climb.
  // "C:\Games\cod.exe" gives "C:\Games", then "C:\", then nothing.
  if (last == std::string_view::npos || last + 1 == path.size()) return std::nullopt;
  if (last == 0) return std::string(path.substr(0, 1));
  if (last == 2 && path[1] == ':') return std::string(path.substr(0, 3));
  return std::string(path.substr(0, last));
}

std::string file_name_of(const Json& file) {
  return lower(path_file_name(file.value("path", std::string())));
}

bool is_s_file_without_backup_marker(const Json& file) {
  const std::string name = file_name_of(file);
  return name.starts_with("s.") && name.find(kBackupMarker) == std::string::npos;
}

// Three steps, each used only when the one before finds nothing: "s.*" files without the marker,
// files whose whole path lacks the marker (a folder name counts too), then every file. The result
// is therefore empty only for an empty input, which choose_among_config_files relies on when it
// takes the front.
std::vector<Json> choice_candidates(const std::vector<Json>& all) {
  std::vector<Json> candidates;
  std::ranges::copy_if(all, std::back_inserter(candidates), is_s_file_without_backup_marker);
  if (!candidates.empty()) return candidates;
  std::ranges::copy_if(all, std::back_inserter(candidates), [](const Json& file) {
    return lower(file.value("path", std::string())).find(kBackupMarker) == std::string::npos;
  });
  if (!candidates.empty()) return candidates;
  return all;
}

Json as_list(const std::vector<Json>& files) {
  Json list = Json::array();
  for (const Json& file : files) list.push_back(file);
  return list;
}

}  // namespace

std::string path_join(std::string_view base, std::string_view name) {
  if (base.empty()) return std::string(name);
  const bool takes_name_directly =
      (base.size() == 2 && (base[1] == ':' || is_separator(base[1]))) || is_separator(base.back());
  std::string path(base);
  if (!takes_name_directly) path += '\\';
  path += name;
  return path;
}

std::string_view path_file_name(std::string_view path) {
  const std::size_t last = path.find_last_of("\\/");
  if (last != std::string_view::npos) return path.substr(last + 1);
  if (path.size() >= 2 && path[1] == ':') return path.substr(2);
  return path;
}

// Cuts the pattern at its stars: the first piece must open the name, the middle ones must follow
// in order, and the text after the last star must close what is left. For "s.*.txt", "s.cod.txt"
// leaves "cod.txt" after the first piece and matches, while "s.txt" leaves "txt" and does not,
// because no character may serve two pieces.
bool glob_name_matches(std::string_view name, std::string_view pattern) {
  if (name.starts_with('.') && !pattern.starts_with('.')) return false;
  const std::string text = lower(name);
  const std::string wanted = lower(pattern);
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t star = wanted.find('*'); star != std::string::npos; star = wanted.find('*', start)) {
    pieces.push_back(std::string_view(wanted).substr(start, star - start));
    start = star + 1;
  }
  if (pieces.empty()) return text == wanted;
  const std::string_view last = std::string_view(wanted).substr(start);
  std::string_view rest = text;
  if (!rest.starts_with(pieces.front())) return false;
  rest.remove_prefix(pieces.front().size());
  // Taking the leftmost find of each middle piece is enough, as it leaves the longest rest for the
  // pieces still to come.
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::size_t found = rest.find(pieces[i]);
    if (found == std::string_view::npos) return false;
    rest.remove_prefix(found + pieces[i].size());
  }
  return rest.ends_with(last);
}

bool is_config_file_path(std::string_view path) {
  // Any other ending passes untested, so this is meant for paths that one of the search patterns
  // has already matched.
  if (!lower(path).ends_with(".txt")) return true;
  const std::string name = lower(path_file_name(path));
  return name.starts_with("s.") && name.find(kBackupMarker) == std::string::npos;
}

std::vector<std::string> config_folder_candidates(const ConfigSearchPlaces& places) {
  std::vector<std::string> folders;
  const auto players_of = [](std::string_view root) { return join_all(root, {"Call of Duty", kPlayers}); };
  if (places.local_app_data && !places.local_app_data->empty()) {
    const std::string& local = *places.local_app_data;
    folders.push_back(join_all(local, {"Activision", "Call of Duty", kPlayers}));
    for (const std::string& package : places.package_folders) {
      const std::string cache = join_all(local, {"Packages", package, "LocalCache"});
      folders.push_back(join_all(cache, {"Local", "Activision", "Call of Duty", kPlayers}));
      folders.push_back(join_all(cache, {"Roaming", "Activision", "Call of Duty", kPlayers}));
    }
  }
  if (!places.documents.empty()) folders.push_back(players_of(places.documents));
  std::vector<std::string> roots;
  // The folder can bear its English or its Spanish name on disk, so each owner gives two roots.
  const auto add_roots = [&roots](std::string_view owner) {
    roots.push_back(path_join(owner, "Documents"));
    roots.push_back(path_join(owner, "Documentos"));
  };
  for (const std::string& owner : places.document_owners) {
    if (!owner.empty()) add_roots(owner);
  }
  if (places.user_profile && !places.user_profile->empty()) {
    for (const std::string& folder : places.user_profile_folders) {
      // Takes in folders with a longer name too, such as "OneDrive - Work", which the listed
      // owners may not cover.
      if (lower(folder).starts_with("onedrive")) add_roots(path_join(*places.user_profile, folder));
    }
  }
  for (const std::string& root : roots) folders.push_back(players_of(root));
  folders.insert(folders.end(), places.game_folders.begin(), places.game_folders.end());

  std::vector<std::string> unique;
  std::vector<std::string> seen;
  // The first spelling and its place win. A documents folder that comes up again through its owner
  // is dropped here, so it is not searched twice.
  for (std::string& folder : folders) {
    std::string key = lower(folder);
    if (std::ranges::find(seen, key) != seen.end()) continue;
    seen.push_back(std::move(key));
    unique.push_back(std::move(folder));
  }
  return unique;
}

bool is_game_process_name(std::string_view name) {
  const std::string text = lower(name);
  return (text.starts_with("cod") && text.ends_with(".exe")) || text == "blackops6.exe" ||
         text == "blackops7.exe";
}

std::vector<std::string> game_folder_candidates(std::string_view executable_path) {
  std::vector<std::string> candidates;
  // Starts from the parent of the executable, so level 0 is its own folder. "D:\Games\CoD\cod.exe"
  // yields "D:\Games\CoD", "D:\Games" and "D:\", then stops at the root with nine candidates
  // instead of twelve.
  std::optional<std::string> folder = parent_folder(executable_path);
  for (int level = 0; folder && level < kFoldersAboveExecutable; ++level) {
    for (const std::string_view sub : kGameSubfolders) candidates.push_back(path_join(*folder, sub));
    folder = parent_folder(*folder);
  }
  return candidates;
}

void sort_newest_first(std::vector<Json>& files) {
  // A missing time (null) sorts as the oldest.
  const auto time_of = [](const Json& file) {
    // Each file must carry an "mtime" key, even if its value is null: indexing a const object
    // cannot add a missing one.
    const Json& mtime = file["mtime"];
    return mtime.is_number() ? mtime.get<double>() : -std::numeric_limits<double>::infinity();
  };
  std::ranges::stable_sort(files, [&](const Json& a, const Json& b) { return time_of(a) > time_of(b); });
}

GameConfigChoice choose_among_config_files(const std::vector<Json>& all, const ConfigPreference& preference) {
  GameConfigChoice choice;
  if (all.empty()) return choice;
  const std::vector<Json> candidates = choice_candidates(all);
  const auto path_of = [](const Json& file) { return file.value("path", std::string()); };
  // The list shown holds all files, backups included, although the path is picked from the
  // candidates only.
  choice.files = as_list(all);
  // A preferred tag settles the matter in this branch, so `avoid` is not looked at when one is
  // given.
  if (preference.prefer && !preference.prefer->empty()) {
    const std::string wanted = lower(*preference.prefer);
    std::vector<Json> matches;
    std::ranges::copy_if(candidates, std::back_inserter(matches), [&](const Json& file) {
      return file_name_of(file).find(wanted) != std::string::npos;
    });
    if (!matches.empty()) {
      choice.path = path_of(matches.front());
      if (preference.strict) choice.files = as_list(matches);
    } else if (!preference.strict) {
      choice.path = path_of(candidates.front());
    }
    return choice;
  }
  if (!preference.avoid.empty()) {
    std::vector<std::string> avoided;
    for (const std::string& text : preference.avoid) avoided.push_back(lower(text));
    const auto survivor = std::ranges::find_if(candidates, [&](const Json& file) {
      const std::string name = file_name_of(file);
      return std::ranges::none_of(
          avoided, [&](const std::string& part) { return name.find(part) != std::string::npos; });
    });
    // When every candidate holds an avoided part, the newest one is taken all the same: avoiding
    // is a wish, not a ban.
    choice.path = path_of(survivor != candidates.end() ? *survivor : candidates.front());
    return choice;
  }
  choice.path = path_of(candidates.front());
  return choice;
}

std::vector<std::string> config_sibling_candidates(std::string_view path) {
  const std::string_view name = path_file_name(path);
  // Only the last extension goes: "s.cod.txt" gives "s.cod.txt0" and "s.cod.txt1". A name like
  // ".cfg" has nothing before its dot, so it is kept whole and becomes ".cfg.txt0".
  const std::size_t dot = name.rfind('.');
  const bool has_stem =
      dot != std::string_view::npos && name.substr(0, dot).find_first_not_of('.') != std::string_view::npos;
  const std::string stem(has_stem ? path.substr(0, path.size() - (name.size() - dot)) : path);
  return {stem + ".txt0", stem + ".txt1"};
}

}  // namespace vq::gamesettings
