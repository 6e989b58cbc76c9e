#include "gamemode/unelevated_start.h"

#include "base/file_path.h"
#include "core/detached_process.h"
#include "core/environment.h"
#include "core/own_process.h"

namespace vq::gamemode {
namespace {

// The shell of the signed-in user, by its full path: a bare name is not looked up on the path.
std::filesystem::path shell_program() {
  const auto root = core::env_var("SystemRoot");
  return base::path_from_utf8(root.value_or("C:\\Windows")) / "explorer.exe";
}

}  // namespace

bool start_unelevated(const std::filesystem::path& exe, const std::vector<std::string>& args) {
  const std::filesystem::path folder = exe.parent_path();
  if (core::has_admin_rights())
    return !core::start_detached_process(shell_program(), {base::path_to_utf8(exe)}, folder).has_value();
  return !core::start_detached_process(exe, args, folder).has_value();
}

}  // namespace vq::gamemode
