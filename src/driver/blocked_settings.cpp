/*
 * Keeps a set of fix keys in a JSON array file. Loading and updating take the same process-wide
 * mutex, and an update holds it over the whole read, change and write. Nothing is cached: each
 * call reads the file again.
 */
#include "driver/blocked_settings.h"

#include <mutex>

#include "base/json.h"
#include "core/data_folder.h"
#include "core/state_files.h"

namespace vq::driver {
namespace {

// Two fix requests on different threads must not lose one another's change.
std::mutex& list_mutex() {
  static std::mutex mutex;
  return mutex;
}

// Takes no lock itself. Callers must hold list_mutex, which can't be locked twice by one thread.
std::set<std::string> read_list(const std::filesystem::path& file) {
  std::set<std::string> keys;
  const std::optional<base::Json> stored = core::read_json_file(file);
  if (!stored || !stored->is_array()) return keys;
  for (const base::Json& element : *stored) {
    if (element.is_string()) keys.insert(element.get<std::string>());
  }
  return keys;
}

}  // namespace

std::filesystem::path blocked_settings_file() { return core::data_dir() / "nv_bloqueados.json"; }

std::set<std::string> load_blocked_driver_settings(const std::filesystem::path& file) {
  std::lock_guard guard(list_mutex());
  return read_list(file);
}

std::string blocked_settings_text(const std::set<std::string>& keys) {
  base::Json list = base::Json::array();
  // A std::set iterates in sorted order, which keeps the file's order stable.
  for (const std::string& key : keys) list.push_back(key);
  std::string text;
  base::JsonWriteStyle style;
  style.item_separator = ", ";
  base::write_json(list, text, style);
  return text;
}

void update_blocked_driver_settings(std::string_view key, bool refused, const std::filesystem::path& file) {
  std::lock_guard guard(list_mutex());
  std::set<std::string> keys = read_list(file);
  const bool known = keys.count(std::string(key)) != 0;
  // Nothing to do when a refused key is already listed or an accepted one is absent.
  if (refused == known) return;
  if (refused) {
    keys.insert(std::string(key));
  } else {
    keys.erase(std::string(key));
  }
  (void)core::write_file_atomic(file, blocked_settings_text(keys));
}

}  // namespace vq::driver
