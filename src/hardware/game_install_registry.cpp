/*
 * Finds game folders and launchers through the registry. The uninstall entries of three roots are
 * walked once, collecting Call of Duty installs in a list and the Battle.net launcher as a single
 * path. Fixed default paths serve only when no entry led to an existing launcher, and Steam's path
 * comes from its own key.
 */
#include <array>
#include <filesystem>
#include <string_view>
#include <variant>

#include "base/file_path.h"
#include "base/unicode.h"
#include "core/registry.h"
#include "hardware/game_installs.h"

namespace vq::hardware {
namespace {

struct UninstallRoot {
  std::string_view hive;
  std::string_view key;
};

// Covers machine-wide entries, those of 32-bit programs on 64-bit Windows, and those of the
// current user.
constexpr std::array kUninstallRoots{
    UninstallRoot{"HKLM", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"},
    UninstallRoot{"HKLM", "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall"},
    UninstallRoot{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"},
};
constexpr std::array<std::string_view, 2> kBattleNetDefaults{
    "C:\\Program Files\\Battle.net\\Battle.net.exe",
    "C:\\Program Files (x86)\\Battle.net\\Battle.net.exe",
};

// A missing value and one that is not a string both read as empty text.
std::string text_value(std::string_view hive, std::string_view key, std::string_view name) {
  const auto value = core::reg_read_value(hive, key, name);
  if (!value) return {};
  if (const auto* sz = std::get_if<core::RegSz>(&*value)) return sz->text;
  if (const auto* expand = std::get_if<core::RegExpandSz>(&*value)) return expand->text;
  return {};
}

bool file_exists(std::string_view path) {
  std::error_code error;
  return std::filesystem::is_regular_file(base::path_from_utf8(path), error);
}

}  // namespace

base::Json find_game_installs() {
  base::Json cod = base::Json::array();
  base::Json bnet = nullptr;
  for (const UninstallRoot& root : kUninstallRoots) {
    for (const std::string& subkey : core::reg_enum_keys(root.hive, root.key)) {
      const std::string entry = std::string(root.key) + "\\" + subkey;
      const std::string name = text_value(root.hive, entry, "DisplayName");
      const std::string location = text_value(root.hive, entry, "InstallLocation");
      // Without a folder the entry is of no use to either branch below.
      if (location.empty()) continue;
      if (base::to_lower_utf8(name).starts_with("call of duty")) {
        // Steam names its uninstall keys "Steam App" plus a number, which is what tells its
        // installs from the others.
        cod.push_back({{"name", name}, {"path", location}, {"steam", subkey.starts_with("Steam App")}});
      } else if (base::to_lower_utf8(base::trim_white_space(name)) == "battle.net") {
        const std::string launcher =
            base::path_to_utf8(base::path_from_utf8(location) / base::path_from_utf8("Battle.net.exe"));
        // An entry can outlive its program, so the file must exist; when several qualify, the last
        // one found stays.
        if (file_exists(launcher)) bnet = launcher;
      }
    }
  }
  if (bnet.is_null()) {
    for (const std::string_view path : kBattleNetDefaults) {
      if (file_exists(path)) {
        bnet = std::string(path);
        break;
      }
    }
  }
  const std::string steam = text_value("HKCU", "Software\\Valve\\Steam", "SteamExe");
  base::Json installs = base::Json::object();
  installs["cod"] = std::move(cod);
  installs["bnet"] = std::move(bnet);
  // An absent path is reported as null rather than as empty text.
  installs["steam"] = steam.empty() ? base::Json(nullptr) : base::Json(steam);
  return installs;
}

}  // namespace vq::hardware
