// The pages start-up prepares once for the whole run, and the files of an earlier run it clears.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace vq::app {

// index.html with every `__TOKEN__` replaced by the session token, then every `__VERSION__` by the
// version.
std::string prepare_index_page(std::string page, std::string_view token);

// A file of the `ui` folder, whole; an empty text when it cannot be read.
std::string read_ui_file(const std::filesystem::path& program_dir, std::string_view name);

// Deleted at every start, so that the match store never starts with the analyzer state of an
// earlier run; nothing else reads or writes comparacion.json.
inline constexpr std::array<std::string_view, 2> kStaleStartFiles = {"comparacion.json",
                                                                     "analizador_rwc.json"};

// Deletes the stale files and creates the data folder with its missing parents; failures are ignored.
void clear_earlier_run_files(const std::filesystem::path& data_dir);

}  // namespace vq::app
