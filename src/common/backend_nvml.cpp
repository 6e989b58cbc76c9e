// The back end's own NVIDIA library, used only under its lock; Windows only.
#include "common/backend.h"

namespace vq::common {

base::Guarded<std::optional<sys::Nvml>>::Locked<std::optional<sys::Nvml>> lock_nvml(Backend& backend) {
  auto nvml = backend.nvml.lock();
  if (!nvml->has_value()) *nvml = sys::nvml_open();
  return nvml;
}

base::Json nvml_snapshot(Backend& backend) {
  const auto nvml = lock_nvml(backend);
  if (!nvml->has_value() || !(*nvml)->loaded) return base::Json::object();
  return sys::nvml_gpu_info(**nvml);
}

}  // namespace vq::common
