#include "tweaks/shader_cache.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "base/file_path.h"
#include "base/rounding.h"
#include "core/environment.h"
#include "core/folder_listing.h"
#include "core/folder_tree.h"
#include "core/program_log.h"

namespace vq::tweaks {
namespace fs = std::filesystem;
namespace {

constexpr double kBytesPerMb = 1048576.0;

struct CacheRow {
  std::string_view label;
  std::string_view folder;
};

constexpr std::array kCaches{
    CacheRow{"NVIDIA (DirectX)", "NVIDIA\\DXCache"}, CacheRow{"NVIDIA (OpenGL)", "NVIDIA\\GLCache"},
    CacheRow{"Windows (DirectX)", "D3DSCache"},      CacheRow{"AMD (DirectX)", "AMD\\DxCache"},
    CacheRow{"AMD (DirectX 12)", "AMD\\DxcCache"},   CacheRow{"AMD (Vulkan)", "AMD\\VkCache"},
};

bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace

std::vector<std::pair<std::string_view, fs::path>> shader_cache_dirs() {
  std::vector<std::pair<std::string_view, fs::path>> dirs;
  // Without an absolute LOCALAPPDATA the caches' paths would fall under the program's folder.
  const std::optional<fs::path> root = core::env_folder("LOCALAPPDATA");
  if (!root) return dirs;
  for (const CacheRow& row : kCaches) dirs.emplace_back(row.label, *root / base::path_from_utf8(row.folder));
  return dirs;
}

std::uint64_t dir_tree_size(const fs::path& folder) {
  std::uint64_t total = 0;
  core::FolderCursor cursor(folder);
  while (const std::optional<std::string> name = cursor.next()) {
    const fs::path entry = folder / base::path_from_utf8(*name);
    const core::EntryKind kind = core::entry_kind(entry);
    if (kind == core::EntryKind::folder) {
      total += dir_tree_size(entry);
    } else if (kind == core::EntryKind::file) {
      std::error_code error;
      const std::uintmax_t size = fs::file_size(entry, error);
      if (!error) total += static_cast<std::uint64_t>(size);
    }
  }
  return total;
}

base::Json shadercache_view() {
  base::Json dirs = base::Json::array();
  double total = 0;
  for (const auto& [label, folder] : shader_cache_dirs()) {
    if (!is_folder(folder)) continue;
    const double mb = base::round_half_away(static_cast<double>(dir_tree_size(folder)) / kBytesPerMb);
    total += mb;
    dirs.push_back(base::Json{{"name", label}, {"mb", base::json_number(mb)}});
  }
  return base::Json{{"dirs", std::move(dirs)}, {"total_mb", base::json_number(total)}};
}

base::Json api_shadercache(bool game_running) {
  if (game_running) {
    return base::Json{{"ok", false}, {"msg", "Cierra el juego antes de limpiar la caché de sombreadores."}};
  }
  std::uint64_t freed = 0;
  std::uint64_t stayed = 0;
  for (const auto& [label, folder] : shader_cache_dirs()) {
    if (is_folder(folder)) core::delete_tree_contents(folder, freed, stayed);
  }
  const auto mb = static_cast<std::uint64_t>(std::floor(static_cast<double>(freed) / kBytesPerMb));
  core::log_line(
      fmt::format("Caché de sombreadores limpiada: {} MB ({} archivos en uso se quedaron)", mb, stayed));
  const std::string in_use = stayed == 1  ? std::string(" (1 archivo en uso se quedó)")
                             : stayed > 0 ? fmt::format(" ({} archivos en uso se quedaron)", stayed)
                                          : std::string();
  return base::Json{
      {"ok", true},
      {"msg", fmt::format("Caché de sombreadores limpiada: {} MB liberados{}. La primera partida puede "
                          "ir peor mientras el juego y el driver la reconstruyen.",
                          mb, in_use)}};
}

}  // namespace vq::tweaks
