#include "gamemode/onedrive.h"

#include <atomic>
#include <system_error>

#include "base/file_path.h"
#include "base/json_lookup.h"
#include "base/unicode.h"
#include "core/data_folder.h"
#include "core/program_log.h"
#include "core/state_files.h"
#include "gamemode/unelevated_start.h"

namespace vq::gamemode {
namespace {

std::atomic<bool> g_onedrive_closed{false};

}  // namespace

bool is_onedrive_exe(std::string_view exe) {
  return base::ascii_iequals(exe, "OneDrive.exe") || base::ascii_iequals(exe, "OneDrive.Sync.Service.exe");
}

std::vector<core::ProcEntry> onedrive_processes(std::span<const core::ProcEntry> list) {
  std::vector<core::ProcEntry> out;
  for (const auto& entry : list) {
    if (is_onedrive_exe(entry.name)) out.push_back(entry);
  }
  return out;
}

bool onedrive_was_closed() { return g_onedrive_closed.load(); }

bool record_onedrive_closed(const std::filesystem::path& data_dir, const std::filesystem::path& exe) {
  base::Json record = base::Json::object();
  record["exe"] = base::path_to_utf8(exe);
  if (core::write_json_atomic(data_dir / kOneDriveStateFile, record)) return false;
  g_onedrive_closed = true;
  return true;
}

void onedrive_reopen(const std::filesystem::path& data_dir) {
  const std::filesystem::path file = data_dir / kOneDriveStateFile;
  const auto record = core::read_json_file(file);
  g_onedrive_closed = false;
  if (!record) return;
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  const auto exe = base::json_text(base::json_member(*record, "exe"));
  if (!exe || exe->empty()) return;
  const std::filesystem::path program = base::path_from_utf8(*exe);
  if (!std::filesystem::is_regular_file(program, ignored)) return;
  if (!onedrive_processes(core::list_processes()).empty()) return;
  (void)start_unelevated(program, {"/background"});
  core::log_line("OneDrive abierto de nuevo al cerrar el juego");
}

void onedrive_reopen() { onedrive_reopen(core::data_dir()); }

}  // namespace vq::gamemode
