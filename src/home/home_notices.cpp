/*
 * Decides which version changes to announce, and builds the stamp that stands for the game's
 * version. Executable paths are gathered first, the largest file among them is reduced to a time
 * and a size, and that text is compared with the recorded one just as a driver version is. The
 * judging step stores nothing: it hands back the updated record with a flag, and a notice stops
 * repeating once the caller saves that record and passes it in again.
 */
#include "home/home_notices.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <system_error>

#include "base/file_path.h"
#include "base/json_lookup.h"

namespace vq::home {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDriverText =
    "Al abrir el juego, deja que termine la precarga de shaders (barra en el menú) antes de jugar, o habrá "
    "tirones al principio. Además, las actualizaciones de driver pueden restablecer el Panel de control de "
    "NVIDIA: revisa «Desde la última vez cambiaron».";
constexpr std::string_view kGameTitle = "VQ se actualizó";
constexpr std::string_view kGameText =
    "Espera a que termine la precarga de shaders en el menú antes de entrar a partida. Las actualizaciones a "
    "veces restablecen ajustes gráficos: revisa la puntuación.";

// The version recorded before, when it is a non-empty text other than the current one.
std::optional<std::string> earlier_version(const base::Json& seen, const char* kind, const std::string& now) {
  const std::optional<std::string_view> before = base::json_text(base::json_member(seen, kind));
  // Being different is enough, so going back to an older version counts as well. A first version
  // has nothing before it and yields no notice.
  if (!before || before->empty() || *before == now) return std::nullopt;
  return std::string(*before);
}

// A dismissal holds for one version, so closing a notice does not silence the next one.
bool dismissed(const base::Json& dismissal, const std::string& version) {
  return dismissal.is_string() && dismissal.get<std::string>() == version;
}

base::Json notice(const char* kind, const std::string& key, std::string_view title, std::string_view text) {
  return base::Json{{"kind", kind}, {"key", key}, {"title", title}, {"text", text}};
}

bool is_game_executable_name(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.size() > 3 && name.starts_with("cod") && name.ends_with(".exe");
}

// The file clock may count from another epoch than 1970, so the time is converted before its
// seconds are taken.
std::int64_t unix_seconds(fs::file_time_type when) {
  const auto system = std::chrono::file_clock::to_sys(when);
  return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

}  // namespace

NoticeOutcome judge_notices(const NoticeFacts& facts) {
  NoticeOutcome outcome;
  const base::Json& seen = facts.seen.is_object() ? facts.seen : base::Json::object();
  // An empty text counts as unknown, which keeps it from replacing the recorded version below.
  const std::optional<std::string> driver =
      facts.driver && !facts.driver->empty() ? facts.driver : std::nullopt;
  if (driver) {
    const std::optional<std::string> before = earlier_version(seen, "driver", *driver);
    if (before && !dismissed(facts.dismiss_driver, *driver)) {
      outcome.notices.push_back(notice(
          "driver", *driver, fmt::format("Driver de video nuevo ({} → {})", *before, *driver), kDriverText));
    }
  }
  if (facts.game_stamp) {
    const std::optional<std::string> before = earlier_version(seen, "game", *facts.game_stamp);
    if (before && !dismissed(facts.dismiss_game, *facts.game_stamp)) {
      outcome.notices.push_back(notice("game", *facts.game_stamp, kGameTitle, kGameText));
    }
  }
  // Starting from the old record keeps the versions that are unknown now. A dismissed or first
  // version is recorded too, so the flag can be set with no notice.
  outcome.seen = seen;
  if (driver) outcome.seen["driver"] = *driver;
  if (facts.game_stamp) outcome.seen["game"] = *facts.game_stamp;
  outcome.seen_changed = outcome.seen != seen;
  return outcome;
}

std::vector<fs::path> game_executable_candidates(const base::Json& game_process, const base::Json& info) {
  std::vector<fs::path> candidates;
  if (const auto path = base::json_text(base::json_member(game_process, "path"))) {
    candidates.push_back(base::path_from_utf8(*path));
  }
  const base::Json* installs =
      base::json_array(base::json_member(base::json_member(info, "installs"), "cod"));
  if (!installs) return candidates;
  for (const base::Json& install : *installs) {
    const auto folder = base::json_text(base::json_member(install, "path"));
    if (!folder) continue;
    std::error_code error;
    // The error_code forms keep an unreadable folder from throwing: its loop ends, the names found
    // so far stay, and the next installation is tried.
    for (fs::directory_iterator it(base::path_from_utf8(*folder), error), end; !error && it != end;
         it.increment(error)) {
      if (is_game_executable_name(base::path_to_utf8(it->path().filename())))
        candidates.push_back(it->path());
    }
  }
  return candidates;
}

std::optional<std::string> game_version_stamp(const std::vector<fs::path>& candidates) {
  std::optional<fs::path> chosen;
  std::uintmax_t chosen_size = 0;
  for (const fs::path& candidate : candidates) {
    std::error_code error;
    // A symbolic link is not followed here and so fails the regular-file test.
    const fs::file_status status = fs::symlink_status(candidate, error);
    if (error || !fs::is_regular_file(status)) continue;
    const std::uintmax_t size = fs::file_size(candidate, error);
    if (error) continue;
    if (!chosen || size >= chosen_size) {
      chosen = candidate;
      chosen_size = size;
    }
  }
  if (!chosen) return std::nullopt;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(*chosen, error);
  if (error) return std::nullopt;
  const fs::file_time_type written = fs::last_write_time(*chosen, error);
  if (error) return std::nullopt;
  const std::int64_t seconds = unix_seconds(written);
  if (seconds <= 0) return std::nullopt;
  // A new write time alone changes the stamp: 1700000000-5000 and 1700000600-5000 are two versions
  // although the size is equal.
  return fmt::format("{}-{}", seconds, size);
}

}  // namespace vq::home
