// The settings file read from the disk. Apart from the decoding, which is judged natively, because
// the reason a read failed is the system's own message.
#include <fmt/format.h>

#include "base/file_path.h"
#include "core/state_files.h"
#include "gamesettings/config_text.h"

namespace vq::gamesettings {

base::Result<std::string> decode_config_text(const std::filesystem::path& file) {
  base::Result<std::string> bytes = core::read_file_or_reason(file);
  if (!bytes) return base::failure(fmt::format("{}: {}", base::path_to_utf8(file), bytes.error()));
  return decode_config_bytes(*bytes);
}

}  // namespace vq::gamesettings
