#include "gamesettings/settings_files.h"

#include <fmt/format.h>

#include <system_error>

#include "base/file_path.h"
#include "core/file_times.h"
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
  // The times are taken before the content is read: reading it counts as an access on file systems
  // that keep one, and the copy must carry the source's own last access, not the copy's.
  const base::Result<core::FileTimes> times = core::read_file_times(source);
  // The content is copied by hand: the library's overwriting copy refuses an existing destination
  // under MinGW.
  const base::Result<std::string> bytes = core::read_file_or_reason(source);
  if (!bytes) return file_failure(source, bytes.error());
  if (base::Status written = replace_file_content(destination, *bytes); !written) return written;
  if (!times) return file_failure(source, times.error());
  if (const base::Status set = core::set_file_times(destination, *times); !set)
    return file_failure(destination, set.error());
  return {};
}

}  // namespace vq::gamesettings
