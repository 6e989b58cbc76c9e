// The driver fixes whose settings the driver refused to change, kept in nv_bloqueados.json so that
// their rows ask for the change by hand. A key leaves the list when its fix later goes through.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace vq::driver {

// nv_bloqueados.json in the data folder.
std::filesystem::path blocked_settings_file();

// The keys of the list; a missing, unreadable or malformed file gives none. Elements that are not
// texts are skipped.
std::set<std::string> load_blocked_driver_settings(
    const std::filesystem::path& file = blocked_settings_file());

// Adds (refused) or removes the key; the file is rewritten only when the list changes, sorted, as
// one line ["a", "b"]. Write errors are ignored.
void update_blocked_driver_settings(std::string_view key, bool refused,
                                    const std::filesystem::path& file = blocked_settings_file());

// The list's one-line text.
std::string blocked_settings_text(const std::set<std::string>& keys);

}  // namespace vq::driver
