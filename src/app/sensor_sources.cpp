// The counter queries and libraries the engine's sensor step reads.
#include "app/engine_thread.h"
#include "sys/gpu_process_load.h"
#include "sys/nvml.h"
#include "sys/pdh_query.h"

namespace vq::app {

// The processor's two counters, the per-process GPU counters and the engine's NVIDIA library; a
// query that cannot be opened (no counters on this PC) is left out and the sensor step says what is
// missing, as it does with a library that failed to load.
engine::SensorSources open_sensor_sources(const base::Json&) {
  engine::SensorSources sources;
  sources.nvml = sys::nvml_open();
  sources.cpu_counters = sys::pdh_open_query(sys::kCpuCounters);
  if (std::optional<sys::PdhQuery> gpu = sys::pdh_open_counters(sys::kGpuProcessCounters)) {
    sources.gpu_processes = sys::GpuProcessSampler{std::move(*gpu), {}};
  }
  return sources;
}

}  // namespace vq::app
