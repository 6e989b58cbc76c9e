/*
 * Deletes and renames stored captures and answers with an ok flag and a message. A deletion
 * removes the file first and the index entry second; a rename loads the capture, changes it in
 * memory and writes it back whole. Index changes made here are saved under `index_lock`. Failed
 * deletions of a single capture and failed writes come back as text in the reply.
 */
#include "recorder/capture_edit.h"

#include <mutex>
#include <string>
#include <system_error>

#include "base/counted_text.h"
#include "base/json_lookup.h"
#include "core/system_error.h"
#include "recorder/capture_lookup.h"
#include "recorder/capture_stats.h"
#include "recorder/capture_store.h"

namespace vq::recorder {
namespace {

using base::Json;

// The system's code for a file that is not there.
constexpr std::uint32_t kFileNotFound = 2;

Json reply(bool ok, std::string msg) {
  Json out = Json::object();
  out["ok"] = ok;
  out["msg"] = std::move(msg);
  return out;
}

std::string error_text(const std::error_code& error) {
  if (error.category() == std::system_category())
    return core::system_error_text(static_cast<std::uint32_t>(error.value()));
  return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

// Deletes one file; the system's text of the failure, or nothing.
std::optional<std::string> delete_file(const std::filesystem::path& path) {
  std::error_code error;
  // `remove` returns false without an error when the file was already gone, so that case needs its
  // own text below; otherwise the message would describe a success.
  if (std::filesystem::remove(path, error)) return std::nullopt;
  if (!error) return core::system_error_text(kFileNotFound);
  return error_text(error);
}

}  // namespace

Json delete_capture(Recorder& recorder, std::string_view id) {
  if (const auto failed = delete_file(find_capture_file(recorder, id))) return reply(false, *failed);
  {
    // The lock spans read, edit and save; released in between, an entry written by another thread
    // could be lost.
    const std::lock_guard lock(recorder.index_lock);
    Json map = read_json_map(recorder.index_path);
    remove_index_entry(map, safe_capture_id(id));
    save_capture_index(recorder, map);
  }
  return reply(true, "Captura eliminada.");
}

Json delete_all_captures(Recorder& recorder) {
  std::size_t deleted = 0;
  for (const auto& [id, path] : scan_capture_files(recorder.capture_folder)) {
    // A file that cannot be deleted is not counted. Its index entry still goes, and
    // `list_captures` adds it again from the file if it can be read.
    if (!delete_file(path)) ++deleted;
  }
  {
    const std::lock_guard lock(recorder.index_lock);
    save_capture_index(recorder, Json::object());
  }
  return reply(true, base::counted_text(deleted, "Se eliminó 1 captura.", "Se eliminaron {} capturas."));
}

Json rename_capture(Recorder& recorder, std::string_view id, const Json& name) {
  auto capture = load_capture(recorder, id);
  if (!capture) return reply(false, "No existe.");
  // A name that is not a string counts as empty text.
  const std::string new_name = capture_name(name.is_string() ? name.get<std::string>() : std::string());
  if (!new_name.empty()) (*capture)["name"] = new_name;
  if (base::json_text(base::json_member(*capture, "id"))) {
    // The file's own name is the capture's id, whatever the file holds.
    const std::string file_id = safe_capture_id(capture_id_of_file(find_capture_file(recorder, id)));
    (*capture)["id"] = file_id;
    if (const auto error = write_capture_gz(recorder, file_id, *capture)) {
      return reply(false, "No se pudo guardar la captura: " + error_text(error));
    }
  }
  return reply(true, "Nombre actualizado.");
}

}  // namespace vq::recorder
