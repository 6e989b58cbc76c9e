#include <array>
#include <string>

#include "engine/hardware_monitor.h"

namespace vq::engine {
namespace {

struct LhmSetting {
  std::string_view key;
  std::string_view value;
};

// The port stays 8085 whatever `lhm_url` says: the sampler's hint names it.
constexpr std::array kLhmSettings{
    LhmSetting{"runWebServerMenuItem", "true"},  LhmSetting{"listenerPort", "8085"},
    LhmSetting{"startMinMenuItem", "true"},      LhmSetting{"minTrayMenuItem", "true"},
    LhmSetting{"minCloseMenuItem", "true"},      LhmSetting{"cpuMenuItem", "true"},
    LhmSetting{"gpuMenuItem", "true"},           LhmSetting{"mainboardMenuItem", "false"},
    LhmSetting{"ramMenuItem", "false"},          LhmSetting{"hddMenuItem", "false"},
    LhmSetting{"nicMenuItem", "false"},          LhmSetting{"fanControllerMenuItem", "false"},
    LhmSetting{"batteryMenuItem", "false"},      LhmSetting{"psuMenuItem", "false"},
    LhmSetting{"powerMonitorMenuItem", "false"}, LhmSetting{"updateInterval", "2000"},
    LhmSetting{"sensorValuesTimeWindow", "30"},
};

// A copy this program configured has these groups off, written exactly as the file above has them.
constexpr std::array kAdoptionKeys{"mainboardMenuItem", "ramMenuItem", "hddMenuItem", "nicMenuItem"};

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string lhm_config_text() {
  std::string text;
  const auto line = [&](std::string_view content) {
    text += content;
    text += kLineEnd;
  };
  line(R"(<?xml version="1.0" encoding="utf-8"?>)");
  line("<configuration>");
  line("  <appSettings>");
  for (const LhmSetting& setting : kLhmSettings) {
    line("    <add key=\"" + std::string(setting.key) + "\" value=\"" + std::string(setting.value) + "\" />");
  }
  line("  </appSettings>");
  line("</configuration>");
  return text;
}

bool has_adoption_markers(std::string_view config) {
  for (const std::string_view key : kAdoptionKeys) {
    if (config.find(std::string(key) + "\" value=\"false\"") == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace vq::engine
