/*
 * Lists the given path without checking it, then the differing sibling candidates that are regular
 * files.
 */
#include "gamesettings/config_file_variants.h"

#include <filesystem>
#include <system_error>

#include "base/file_path.h"
#include "gamesettings/config_paths.h"

namespace vq::gamesettings {

std::vector<std::string> config_file_variants(std::string_view path) {
  if (path.empty()) return {};
  std::vector<std::string> variants{std::string(path)};
  for (std::string& sibling : config_sibling_candidates(path)) {
    std::error_code error;
    // A lookup that fails counts as no file, since this overload reports through `error` instead
    // of throwing.
    if (sibling != path && std::filesystem::is_regular_file(base::path_from_utf8(sibling), error))
      variants.push_back(std::move(sibling));
  }
  return variants;
}

}  // namespace vq::gamesettings
