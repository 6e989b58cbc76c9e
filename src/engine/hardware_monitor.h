// The hardware-monitor program that serves the sensor tree: its configuration, its start and its end.
#pragma once

#include <filesystem>

namespace vq::engine {

// Starts the thread that configures and starts the hardware monitor from `tools`.
void start_hardware_monitor_thread(const std::filesystem::path& program_dir);

}  // namespace vq::engine
