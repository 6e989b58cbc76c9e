// The install mode: a copy of the program, started from the data folder, that waits for the old
// program to end, puts the new version in place with a backup of the old one, rolls back when any
// step fails, records the outcome and starts the program again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace vq::updater {

struct ApplyUpdateArgs {
  std::filesystem::path new_version;  // a folder, or a package file
  std::filesystem::path install;
  std::string version;
  std::string from;
  std::uint32_t pid = 0;  // the program to wait for; 0: none
  bool quiet = false;
  bool no_relaunch = false;
};

// The journal of an install under way in the update folder, and the error an install cut off by
// the program's end records.
inline constexpr std::string_view kJournalFileName = "en_curso.json";
inline constexpr std::string_view kInterruptedInstall =
    "la instalación se interrumpió antes de terminar; se restauró la versión anterior";

inline constexpr std::string_view kInstallUnderWay =
    "otra instalación de VQ Control sigue en curso en esta carpeta";
// How long an install waits for the folder's lock, which a start finishing a cut-off install holds
// for a few seconds at most.
inline constexpr std::uint32_t kInstallLockWaitMs = 60'000;

// The name of the lock an install of the folder holds for its whole run, and a start holds while
// it finishes or rolls back a cut-off one: two movers never work on one folder at once.
std::string install_lock_name(const std::filesystem::path& install);

// The outcome, as written to resultado.json. Before the first entry moves, the journal is written;
// it goes once the install is done or rolled back.
base::Json apply_update(const ApplyUpdateArgs& args);

// What an install left in `install` when it was ended part way (a crash, a kill, a power cut):
// finished when the new program was already in place, rolled back otherwise, with its outcome in
// resultado.json as an install's. False when no install was under way, and while an installer
// still runs: its journal is its own.
bool recover_interrupted_install(const std::filesystem::path& install);

void update_log_line(const std::filesystem::path& log, std::string_view text);

// Renames `from` to `to` (parents created), trying again each second while the file is in use, ten
// attempts in all; the last error's text.
std::optional<std::string> move_with_retry(const std::filesystem::path& from,
                                           const std::filesystem::path& to);

// Files below the folder; a link or an entry that cannot be examined counts as one.
std::size_t count_files(const std::filesystem::path& folder);

// The entry names, in byte order.
base::Result<std::vector<std::string>> sorted_names(const std::filesystem::path& folder);

// Whether `folder` is `protected_path` or one of its ancestors, compared as absolute paths.
bool is_same_or_ancestor(const std::filesystem::path& folder, const std::filesystem::path& protected_path);

}  // namespace vq::updater
