/*
 * Builds the list of folders that should be excluded and filters out those an existing exclusion
 * already covers. Candidates pass through one gate that keeps out relative, absent and repeated
 * paths. Disk and environment come in only as arguments, so the logic can be run on facts made by
 * hand. Duplicates are compared in ASCII lower case, coverage on trimmed paths in Unicode lower
 * case.
 */
#include "checks/defender_exclusions.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/json_lookup.h"
#include "base/unicode.h"

namespace vq::checks {

namespace {

constexpr std::array kShaderCaches{std::string_view("Activision"), std::string_view("NVIDIA\\DXCache"),
                                   std::string_view("NVIDIA\\GLCache"), std::string_view("D3DSCache"),
                                   std::string_view("AMD\\DxCache")};

// A drive root such as `D:\` becomes `d:`, so the backslash test in exclusion_covers works for
// roots too. Only backslashes are cut from the end, not forward slashes.
std::string comparable(std::string_view folder) {
  std::string_view trimmed = base::trim_white_space(folder);
  while (!trimmed.empty() && trimmed.back() == '\\') trimmed.remove_suffix(1);
  return base::to_lower_utf8(trimmed);
}

// "X:\..." or "\\server\...": a relative path ("loose", "C:Juegos") would name a folder under the
// working folder, which Defender would then be told to leave alone.
bool is_absolute_folder(std::string_view path) {
  const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
                     path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  return drive || path.starts_with("\\\\");
}

}  // namespace

void add_existing_folder(std::vector<std::string>& folders, const std::string& path,
                         const std::function<bool(const std::string&)>& exists) {
  // The shape is tested first, so `exists` is never asked about a relative path.
  if (!is_absolute_folder(path) || !exists(path)) return;
  // Lower case serves the comparison only; the path is stored as it was given. A trailing
  // backslash makes two paths differ here.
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
  // Without the variable the shader caches are left out and the installs still count.
  if (local_app_data) {
    for (const std::string_view cache : kShaderCaches) {
      add_existing_folder(folders, *local_app_data + "\\" + std::string(cache), exists);
    }
  }
  return folders;
}

bool exclusion_covers(const std::vector<std::string>& exclusions, const std::string& folder) {
  const std::string candidate = comparable(folder);
  return std::any_of(exclusions.begin(), exclusions.end(), [&](const std::string& exclusion) {
    const std::string excluded = comparable(exclusion);
    if (candidate == excluded) return true;
    // The character after the prefix must be a backslash: `C:\Juegos` covers `C:\Juegos\cod` but
    // not `C:\Juegos2`. The size test comes first because that character is read by index.
    return candidate.size() > excluded.size() && candidate.starts_with(excluded) &&
           candidate[excluded.size()] == '\\';
  });
}

std::vector<std::string> missing_exclusions(const std::vector<std::string>& wanted,
                                            const std::vector<std::string>& excluded) {
  std::vector<std::string> missing;
  for (const std::string& folder : wanted) {
    if (!exclusion_covers(excluded, folder)) missing.push_back(folder);
  }
  return missing;
}

}  // namespace vq::checks
