// The counter queries and libraries the engine's sensor step reads.
#include "app/engine_thread.h"

namespace vq::app {

engine::SensorSources open_sensor_sources(const base::Json&) { return {}; }

}  // namespace vq::app
