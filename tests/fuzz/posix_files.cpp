// The few calls of the Windows support library that the update's install mode makes, done with the
// POSIX file system so that the real install code runs natively under the fuzzer. The tree removal and
// the link tests are the library's own (core/folder_tree.cpp), whose native branch takes a symbolic
// link for what a junction is on Windows. The moves can be made to fail or to stop the install, as a
// locked file or a kill would, through `posix_files::moves`.
#include "posix_files.h"

#include <fstream>
#include <iterator>

#include "base/json.h"
#include "core/detached_process.h"
#include "core/file_move.h"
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
