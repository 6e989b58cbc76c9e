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

base::Status copy_keeping_times(const std::filesystem::path& source,
                                const std::filesystem::path& destination) {
  // The content is copied by hand: the library's overwriting copy refuses an existing destination
  // under MinGW.
  const base::Result<std::string> bytes = core::read_file_or_reason(source);
  if (!bytes) return file_failure(source, bytes.error());
  if (base::Status written = replace_file_content(destination, *bytes); !written) return written;
  std::error_code error;
  const std::filesystem::file_time_type stamp = std::filesystem::last_write_time(source, error);
  if (error) return file_failure(source, error.message());
  std::filesystem::last_write_time(destination, stamp, error);
  if (error) return file_failure(destination, error.message());
  return {};
}

}  // namespace vq::gamesettings
