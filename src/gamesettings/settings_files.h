// The disk side of the settings files: reading one in its own encoding, replacing its content, and
// the copy that keeps the source's file times, with which backups are made and put back.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"
#include "gamesettings/settings_encoding.h"

namespace vq::gamesettings {

// A failure of one file as the player reads it: the file's path, then why.
base::Failure file_failure(const std::filesystem::path& file, std::string_view reason);

// The whole file decoded (`decode_settings_bytes`). A read failure gives the system's message alone, in
// the words of the player's Windows (callers name the file); a decoding failure its own text.
base::Result<SettingsText> read_text_with_encoding(const std::filesystem::path& file);

// The file's whole content replaced by `bytes`. A file that cannot be opened for writing (read-only,
// locked by the game) is left as it was; the failure names the file and gives the system's message.
base::Status replace_file_content(const std::filesystem::path& file, std::string_view bytes);

// Copies the source over the destination and gives the copy the source's last-access and last-write
// times; its creation time is the copy's own. A failure after the copy leaves the copy in place.
base::Status copy_keeping_times(const std::filesystem::path& source,
                                const std::filesystem::path& destination);

}  // namespace vq::gamesettings
