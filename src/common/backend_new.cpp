// Making the back end at start-up from the data folder's optimisation state; Windows only.
#include "common/backend.h"
#include "core/data_folder.h"
#include "core/state_files.h"

namespace vq::common {

SharedBackend backend_new(base::Json configuration, SharedLiveView live_view) {
  const std::filesystem::path file = core::data_dir() / kOptimizeFile;
  base::Json state = optimize_state_from(core::read_json_file(file));
  return publish_backend(
      std::make_shared<Backend>(std::move(configuration), std::move(live_view), file, std::move(state)));
}

}  // namespace vq::common
