#include "checks/defender_exclusions.h"

#include <algorithm>
#include <array>

#include "base/json_lookup.h"
#include "base/unicode.h"

namespace vq::checks {

namespace {

constexpr std::array kShaderCaches{std::string_view("Activision"), std::string_view("NVIDIA\\DXCache"),
                                   std::string_view("NVIDIA\\GLCache"), std::string_view("D3DSCache"),
                                   std::string_view("AMD\\DxCache")};

std::string comparable(std::string_view folder) {
  std::string_view trimmed = base::trim_white_space(folder);
  while (!trimmed.empty() && trimmed.back() == '\\') trimmed.remove_suffix(1);
  return base::to_lower_utf8(trimmed);
}

}  // namespace

void add_existing_folder(std::vector<std::string>& folders, const std::string& path,
                         const std::function<bool(const std::string&)>& exists) {
  if (!exists(path)) return;
  const std::string lower = base::ascii_lower(path);
  if (std::any_of(folders.begin(), folders.end(),
                  [&](const std::string& folder) { return base::ascii_lower(folder) == lower; })) {
    return;
  }
  folders.push_back(path);
}

std::vector<std::string> exclusion_candidates(const base::Json& info,
                                              const std::optional<std::string>& local_app_data,
                                              const std::function<bool(const std::string&)>& exists) {
  std::vector<std::string> folders;
  const base::Json* cod = base::json_array(base::json_member(base::json_member(info, "installs"), "cod"));
  if (cod != nullptr) {
    for (const base::Json& install : *cod) {
      const auto path = base::json_text(base::json_member(install, "path"));
      if (path && !path->empty()) add_existing_folder(folders, std::string(*path), exists);
    }
  }
  if (local_app_data) {
    for (const std::string_view cache : kShaderCaches) {
      add_existing_folder(folders, *local_app_data + "\\" + std::string(cache), exists);
    }
  }
  return folders;
}

std::vector<std::string> missing_exclusions(const std::vector<std::string>& wanted,
                                            const std::vector<std::string>& excluded) {
  std::vector<std::string> current;
  for (const std::string& folder : excluded) current.push_back(comparable(folder));
  std::vector<std::string> missing;
  for (const std::string& folder : wanted) {
    if (std::find(current.begin(), current.end(), comparable(folder)) == current.end())
      missing.push_back(folder);
  }
  return missing;
}

}  // namespace vq::checks
