// The copy of a settings file that keeps its times. It sets them through the system, so it is built
// for Windows alone.
#include <string>

#include "core/file_times.h"
#include "core/state_files.h"
#include "gamesettings/settings_files.h"

namespace vq::gamesettings {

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
