#include "core/program_log.h"

#include <system_error>

#include "core/data_folder.h"
#include "core/topic_log.h"

namespace vq::core {

void log_line(std::string_view text) {
  const std::filesystem::path folder = data_dir();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  append_log_line(folder / "vqcontrol.log", text);
}

}  // namespace vq::core
