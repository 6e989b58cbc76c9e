/*
 * Loads config.json from the program folder and merges it over the built-in defaults.
 */
#include "common/config_file.h"

#include "common/configuration.h"
#include "core/data_folder.h"
#include "core/state_files.h"

namespace vq::common {

base::Json load_configuration() {
  return build_configuration(core::read_json_file(core::program_dir() / "config.json"));
}

}  // namespace vq::common
