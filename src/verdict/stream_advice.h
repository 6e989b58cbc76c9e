// Advice for streaming or recording the game with this PC: the card's hardware encoder and codecs,
// the processor's integrated graphics, a bitrate per platform fitted to the upload, OBS settings and
// tips. Also the names of the streaming and recording apps by their executables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::verdict {

struct StreamInputs {
  std::string gpu_name;
  std::string gpu_vendor;
  std::string cpu_name;
  std::optional<std::uint64_t> cpu_cores;
  std::optional<double> upload_mbps;
  std::optional<double> gpu_util;
  std::optional<double> fps_avg;
  std::optional<double> max_hz;
};

// {summary, platforms, general, tips, upload_mbps, caps, igpu}.
base::Json stream_encoder_advice(const StreamInputs& inputs);

// The encoder capabilities of a card: {vendor, name, h264, hevc, av1, engines, encoder, obs, note}.
base::Json encoder_caps(std::string_view gpu_name, std::string_view gpu_vendor);

// The integrated graphics of a processor that can encode: {name, codecs, obs}, or null.
base::Json integrated_gpu(std::string_view cpu_name);

// The display name of a streaming or recording app's executable.
std::optional<std::string_view> streaming_app_name(std::string_view exe);

}  // namespace vq::verdict
