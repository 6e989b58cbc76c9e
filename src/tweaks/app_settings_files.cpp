/*
 * Finds the settings file of an application for a given fix, copies it to a backup, and switches
 * hardware acceleration back on in Edge's file. The Edge fix runs through the other functions in a
 * fixed order: locate, read, check that a change is needed, check that Edge is not running, back
 * up, report the undo item, write. Leaving at any step before the write keeps the settings file as
 * it was.
 */
#include "tweaks/app_settings_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "base/file_path.h"
#include "base/json_lookup.h"
#include "core/data_folder.h"
#include "core/environment.h"
#include "core/folder_listing.h"
#include "core/state_files.h"

namespace vq::tweaks {
namespace fs = std::filesystem;
namespace {

// Which variable the path hangs from: LOCALAPPDATA for local, APPDATA for roaming.
enum class Root { local, roaming };

struct AppFile {
  std::string_view id;
  Root root;
  std::string_view file;
};

// The paths are relative to the folder that `root` selects; `id` is the key hwacc_targets searches
// by.
constexpr std::array kAppFiles{
    AppFile{"hwacc_edge", Root::local, "Microsoft\\Edge\\User Data\\Local State"},
    AppFile{"hwacc_chrome", Root::local, "Google\\Chrome\\User Data\\Local State"},
    AppFile{"hwacc_brave", Root::local, "BraveSoftware\\Brave-Browser\\User Data\\Local State"},
    AppFile{"hwacc_discord", Root::roaming, "discord\\settings.json"},
    AppFile{"hwacc_spotify", Root::roaming, "Spotify\\prefs"},
};

// Only a prefix, because the package folder's name continues after it.
constexpr std::string_view kStoreSpotifyPrefix = "SpotifyAB.SpotifyMusic";
constexpr std::string_view kStoreSpotifyFile = "LocalState\\Spotify\\prefs";
constexpr std::string_view kEdgeLabel = "Microsoft Edge";

// The folder a variable names; an unset or relative one names none.
std::optional<fs::path> env_folder(std::string_view name) { return core::env_folder(name); }

bool is_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Spotify from the Microsoft Store keeps its prefs inside its package folder.
std::optional<fs::path> store_spotify_prefs() {
  const std::optional<fs::path> local = env_folder("LOCALAPPDATA");
  if (!local) return std::nullopt;
  const fs::path packages = *local / "Packages";
  core::FolderCursor cursor(packages);
  // The first matching folder ends the search. Whether the prefs file exists in it is left to the
  // caller to check.
  while (const std::optional<std::string> name = cursor.next()) {
    if (name->starts_with(kStoreSpotifyPrefix))
      return packages / base::path_from_utf8(*name) / base::path_from_utf8(kStoreSpotifyFile);
  }
  return std::nullopt;
}

// Compares without regard to case. The bytes are taken as unsigned char because std::tolower is
// undefined for negative values.
bool same_ascii_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::optional<fs::path> hwacc_targets(std::string_view fix_id) {
  const auto row =
      std::find_if(kAppFiles.begin(), kAppFiles.end(), [fix_id](const AppFile& f) { return f.id == fix_id; });
  if (row == kAppFiles.end()) return std::nullopt;
  const std::optional<fs::path> root = env_folder(row->root == Root::local ? "LOCALAPPDATA" : "APPDATA");
  std::optional<fs::path> file;
  if (root) file = *root / base::path_from_utf8(row->file);
  // The ordinary Spotify installation wins; the Store package is searched only when that file is
  // missing or APPDATA names no folder.
  if (row->id == "hwacc_spotify" && (!file || !is_file(*file))) file = store_spotify_prefs();
  // This last test covers both sources, so a returned path was a regular file at this moment.
  if (!file || !is_file(*file)) return std::nullopt;
  return file;
}

base::Result<fs::path> backup_app_file(const fs::path& file, std::string_view fix_id,
                                       const fs::path& data_dir, std::int64_t unix_secs) {
  const fs::path folder = data_dir / "respaldos_apps";
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return base::failure(error.message());
  // A negative time is raised to 0, which keeps a minus sign out of the name.
  const std::string stem = fmt::format("{}_{}", fix_id, std::max<std::int64_t>(unix_secs, 0));
  fs::path target = folder / base::path_from_utf8(stem + ".bak");
  // A second backup in the same second gets a number: after "hwacc_edge_1700000000.bak" comes
  // "hwacc_edge_1700000000_2.bak", then "_3".
  for (int n = 2; fs::exists(target, error); ++n)
    target = folder / base::path_from_utf8(fmt::format("{}_{}.bak", stem, n));
  // With copy_options::none an existing target is an error, so an earlier backup is not
  // overwritten even if it appeared after the test above.
  fs::copy_file(file, target, fs::copy_options::none, error);
  if (error) return base::failure(error.message());
  return target;
}

base::Result<fs::path> backup_app_file(const fs::path& file, std::string_view fix_id) {
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return backup_app_file(file, fix_id, core::data_dir(), now.count());
}

// True when a listed process bears one of the names and is not among those the suite filter
// claims. Without a filter no process is left out.
bool which_processes_run(std::span<const std::string_view> names, std::span<const core::ProcInfo> list,
                         const SuiteFilter& suite) {
  const std::map<std::uint32_t, std::string> own =
      suite ? suite(list) : std::map<std::uint32_t, std::string>{};
  return std::any_of(list.begin(), list.end(), [&](const core::ProcInfo& process) {
    if (own.contains(process.pid)) return false;
    return std::any_of(names.begin(), names.end(),
                       [&process](std::string_view name) { return same_ascii_name(process.name, name); });
  });
}

// Takes a fresh list of processes on every call, so the answer holds only for that moment.
bool which_processes_run(std::span<const std::string_view> names, const SuiteFilter& suite) {
  const std::vector<core::ProcInfo> list = core::list_processes_detailed();
  return which_processes_run(names, list, suite);
}

EdgeFixOutcome hwacc_edge_enable(const SuiteFilter& suite,
                                 const std::function<void(const base::Json& item)>& before_write) {
  const std::optional<fs::path> file = hwacc_targets("hwacc_edge");
  if (!file) return NothingToDo{};
  // A file that exists but cannot be read is a failure, whereas a missing one, or one that is not
  // a JSON object, means there is nothing to do.
  const std::optional<std::string> text = core::read_file_bytes(*file);
  if (!text) return base::failure("No se pudo leer " + base::path_to_utf8(*file));
  std::optional<base::Json> state = base::parse_json(*text);
  if (!state || !state->is_object()) return NothingToDo{};
  const base::Json* enabled =
      base::json_member(base::json_member(*state, "hardware_acceleration_mode"), "enabled");
  // Only an explicit false is changed; a missing or non-boolean setting is left alone.
  if (enabled == nullptr || !enabled->is_boolean() || enabled->get<bool>()) return NothingToDo{};
  constexpr std::array<std::string_view, 1> kEdge{"msedge.exe"};
  // Asked only once a change is known to be needed, so an open Edge causes no message when the
  // setting is already right.
  if (which_processes_run(kEdge, suite)) {
    return base::failure(
        fmt::format("Cierra {} por completo (también del ícono junto al reloj) y vuelve a intentarlo: "
                    "mientras está abierta "
                    "sobrescribe su configuración.",
                    kEdgeLabel));
  }
  (*state)["hardware_acceleration_mode"]["enabled"] = true;
  // Made from the file still untouched on disk, as the change so far is only in memory. If the
  // copy fails, nothing is written.
  const base::Result<fs::path> backup = backup_app_file(*file, "hwacc_edge");
  if (!backup) return base::failure(backup.error());
  base::Json item = base::Json::object();
  item["k"] = "file";
  item["path"] = base::path_to_utf8(*file);
  item["backup"] = base::path_to_utf8(backup.value());
  item["label"] = kEdgeLabel;
  // Called while the old settings are still in place and the backup exists, so a caller can record
  // how to undo the change before it happens. If the write then fails, the call has already been
  // made.
  if (before_write) before_write(item);
  // The whole document is written again as compact JSON, so its earlier spacing is not kept.
  if (const std::error_code error = core::write_file_atomic(*file, base::json_compact(*state))) {
    return base::failure(error.message());
  }
  return item;
}

}  // namespace vq::tweaks
