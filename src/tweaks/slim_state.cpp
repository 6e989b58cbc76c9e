#include "tweaks/slim_state.h"

#include "base/json_lookup.h"
#include "core/data_folder.h"
#include "core/registry.h"
#include "core/state_files.h"
#include "tweaks/hex_bytes.h"

namespace vq::tweaks {
namespace {

base::Json initial_document(const std::filesystem::path& file) {
  std::optional<base::Json> stored = core::read_json_file(file);
  if (stored && stored->is_object()) return std::move(*stored);
  return default_slim_document();
}

base::Json value_pair(const core::RegValue& value) {
  if (const auto* binary = std::get_if<core::RegBinary>(&value)) {
    return base::Json::array({hex_text(binary->bytes), static_cast<std::uint32_t>(core::kRegBinary)});
  }
  return base::Json::array({core::reg_value_to_json(value), core::reg_type_of(value)});
}

}  // namespace

SlimState::SlimState(std::filesystem::path file) : path(std::move(file)), doc(initial_document(path)) {}

base::Json default_slim_document() {
  base::Json doc = base::Json::object();
  doc["backup"] = base::Json::object();
  doc["uses"] = base::Json::object();
  doc["pause"] = nullptr;
  doc["paused_now"] = base::Json::array();
  return doc;
}

SlimState& slim_state() {
  static SlimState state(core::data_dir() / "windows_ligero.json");
  return state;
}

std::error_code slim_state_save(SlimState& state) {
  std::lock_guard turn(state.save_mutex);
  const base::Json copy = state.doc.snapshot();
  return core::write_file_atomic(state.path, base::json_indented(copy, 2));
}

base::Json reg_backup_entries(std::span<const RegSetting> settings) {
  base::Json entries = base::Json::array();
  for (const RegSetting& setting : settings) {
    base::Json entry = base::Json::object();
    entry["h"] = setting.hive;
    entry["p"] = setting.path;
    entry["n"] = setting.value;
    const std::optional<core::RegValue> now = core::reg_read_value(setting.hive, setting.path, setting.value);
    entry["old"] = now ? value_pair(*now) : base::Json(nullptr);
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool doc_pause_on(const base::Json& doc) { return base::json_get_bool(doc, "pause_on", true); }
bool doc_close_on(const base::Json& doc) { return base::json_get_bool(doc, "close_on", true); }
std::string doc_pause_mode(const base::Json& doc) {
  return base::json_get_text(doc, "pause_mode") == "aggressive" ? "aggressive" : "standard";
}

std::pair<bool, std::size_t> slim_pause_state(SlimState& state) {
  const auto doc = state.doc.lock();
  return {doc_pause_on(*doc), base::json_get_array(*doc, "paused_now").size()};
}

std::string slim_pause_mode(SlimState& state) { return doc_pause_mode(*state.doc.lock()); }
bool slim_close_on(SlimState& state) { return doc_close_on(*state.doc.lock()); }

}  // namespace vq::tweaks
