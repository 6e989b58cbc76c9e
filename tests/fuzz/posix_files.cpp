// The few calls of the Windows support library that the update's install mode makes, done with the
// POSIX file system so that the real install code runs natively under the fuzzer. A symbolic link
// here is what a junction is on Windows: an entry with no kind of its own that is removed as an entry
// and never entered. The moves can be made to fail or to stop the install, as a locked file or a
// kill would, through `posix_files::moves`.
#include "posix_files.h"

#include <fstream>
#include <iterator>

#include "base/json.h"
#include "core/detached_process.h"
#include "core/file_move.h"
#include "core/folder_tree.h"
#include "core/local_time.h"
#include "core/named_lock.h"
#include "core/state_files.h"
#include "updater/update_check.h"

namespace vq {

namespace fs = std::filesystem;

posix_files::MoveRules& posix_files::moves() {
  static MoveRules rules;
  return rules;
}

namespace core {

namespace handle_closers {
bool Kernel::valid(void* handle) noexcept { return handle != nullptr; }
void Kernel::close(void*) noexcept {}
}  // namespace handle_closers

std::optional<MoveFailure> move_path(const fs::path& from, const fs::path& to) {
  posix_files::MoveRules& rules = posix_files::moves();
  if (rules.moves_until_cut == 0) throw posix_files::InstallCut{};
  if (rules.moves_until_cut > 0) --rules.moves_until_cut;
  if (rules.refused.contains(from.filename().string())) return MoveFailure{"en uso por otro programa", false};
  std::error_code error;
  fs::rename(from, to, error);
  if (error) return MoveFailure{error.message(), false};
  return std::nullopt;
}

EntryKind entry_kind(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (status.type() == fs::file_type::not_found) return EntryKind::missing;
  if (error || fs::is_symlink(status)) return EntryKind::link;
  return fs::is_directory(status) ? EntryKind::folder : EntryKind::file;
}

bool remove_tree(const fs::path& path) {
  std::error_code error;
  fs::remove_all(path, error);  // POSIX's removes a symbolic link itself
  return !error;
}

std::string format_local_time(double, std::string_view) { return "2026-12-29 12:00:00"; }

std::optional<base::Json> read_json_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return base::parse_json(std::string(std::istreambuf_iterator<char>(in), {}));
}

std::error_code write_json_atomic(const fs::path& target, const base::Json& value) {
  std::string text;
  base::write_json_compact(value, text);
  const fs::path staged = fs::path(target) += ".tmp";
  std::ofstream(staged, std::ios::binary) << text;
  std::error_code error;
  fs::rename(staged, target, error);
  return error;
}

bool wait_for_process_end(std::uint32_t, std::uint32_t) { return true; }

std::optional<std::string> start_detached_process(const fs::path&, const std::vector<std::string>&,
                                                  const fs::path&) {
  return std::nullopt;
}

std::optional<NamedLock> NamedLock::take(std::string_view, std::uint32_t) {
  return NamedLock(UniqueHandle());
}
NamedLock::~NamedLock() = default;

}  // namespace core

namespace updater {
double unix_now() { return 1'798'000'000.0; }
}  // namespace updater

}  // namespace vq
