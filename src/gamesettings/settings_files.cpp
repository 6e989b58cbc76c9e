#include "gamesettings/settings_files.h"

#include <fmt/format.h>

#include <system_error>

#include "base/file_path.h"
#include "core/state_files.h"

namespace vq::gamesettings {

base::Failure file_failure(const std::filesystem::path& file, std::string_view reason) {
  return base::failure(fmt::format("{}: {}", base::path_to_utf8(file), reason));
}

base::Result<SettingsText> read_text_with_encoding(const std::filesystem::path& file) {
  base::Result<std::string> bytes = core::read_file_or_reason(file);
  if (!bytes) return base::failure(bytes.error());
  return decode_settings_bytes(*bytes);
}

base::Status replace_file_content(const std::filesystem::path& file, std::string_view bytes) {
  if (base::Status written = core::replace_file_or_reason(file, bytes); !written)
    return file_failure(file, written.error());
  return {};
}

}  // namespace vq::gamesettings
