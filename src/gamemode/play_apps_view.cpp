/*
 * Joins the stored app choices with the names of the running processes for the page, and saves the
 * page's edits. An edit reads the file, changes it and writes it back under one mutex, then drops
 * the cached list so that current_play_apps loads it anew. The cached list and the cached process
 * names have a mutex each; the page's view reads the choices from the file every time.
 */
#include "gamemode/play_apps_view.h"

#include <chrono>
#include <mutex>

#include "base/unicode.h"
#include "core/data_folder.h"
#include "core/processes.h"
#include "core/state_files.h"

namespace vq::gamemode {
namespace {

// The page asks often; the process list is read again only this long after the last read.
constexpr auto kRunningListAge = std::chrono::seconds(5);

// One edit at a time, so two quick clicks do not lose each other's choice.
std::mutex g_edit_mutex;

struct RunningCache {
  std::mutex mutex;
  std::set<std::string> exes;
  std::optional<std::chrono::steady_clock::time_point> read_at;
};

RunningCache& running_cache() {
  static RunningCache cache;
  return cache;
}

// Returns a copy made under the lock, so the caller can use it while another request refreshes the
// cache. Names are lowered because play_apps_json looks them up exactly.
std::set<std::string> running_exes(bool refresh) {
  RunningCache& cache = running_cache();
  const std::lock_guard guard(cache.mutex);
  const auto now = std::chrono::steady_clock::now();
  // An empty read_at forces the first read. After that, a list 4 seconds old is reused and one 5
  // seconds old is read again.
  if (refresh || !cache.read_at || now - *cache.read_at >= kRunningListAge) {
    cache.exes.clear();
    for (const auto& entry : core::list_processes()) cache.exes.insert(base::ascii_lower(entry.name));
    cache.read_at = now;
  }
  return cache.exes;
}

base::Json stored_choices(const std::filesystem::path& data_dir) {
  auto stored = core::read_json_file(data_dir / kPlayAppsFile);
  return stored && stored->is_object() ? std::move(*stored) : base::Json::object();
}

struct ListCache {
  std::mutex mutex;
  std::optional<std::vector<PlayApp>> apps;
};

ListCache& list_cache() {
  static ListCache cache;
  return cache;
}

void forget_cached_list() {
  ListCache& cache = list_cache();
  const std::lock_guard guard(cache.mutex);
  cache.apps.reset();
}

}  // namespace

std::vector<PlayApp> current_play_apps() {
  ListCache& cache = list_cache();
  const std::lock_guard guard(cache.mutex);
  // Loaded with the lock held, so callers arriving together wait for one read instead of each
  // making their own.
  if (!cache.apps) cache.apps = load_play_apps(core::data_dir());
  return *cache.apps;
}

std::vector<PlayApp> load_play_apps(const std::filesystem::path& data_dir) {
  return play_apps(stored_choices(data_dir));
}

base::Json playapps_view(const std::filesystem::path& data_dir, bool refresh, bool game_running) {
  base::Json view = play_apps_json(load_play_apps(data_dir), running_exes(refresh));
  view["running"] = game_running;
  return view;
}

base::Json api_playapps(const std::filesystem::path& data_dir, const base::Json& body, bool game_running) {
  PlayAppsEdit edit;
  {
    const std::lock_guard guard(g_edit_mutex);
    base::Json choices = stored_choices(data_dir);
    edit = edit_play_apps(choices, body);
    // A returned error tests true, so a failed write turns the accepted edit into a refusal.
    // Refused edits are not written.
    if (edit.ok && core::write_json_atomic(data_dir / kPlayAppsFile, choices)) {
      edit = {false, "No se pudo guardar la lista de apps."};
    }
  }
  // Dropped only after the write: done earlier, another thread could load the old file and keep it
  // cached.
  forget_cached_list();
  if (edit.ok && game_running && body.is_object() && body.contains("close"))
    edit.msg += " Se aplica en la próxima partida.";
  base::Json reply = playapps_view(data_dir, false, game_running);
  reply["ok"] = edit.ok;
  reply["msg"] = edit.msg;
  return reply;
}

}  // namespace vq::gamemode
