// The system analysis' scripts as the stand-in answers them: the probe of the machine's facts and the
// short -Command queries of its checks (network adapters, interrupt mode, QoS policies, Defender).
#pragma once

#include <optional>
#include <string>

struct ScriptAnswer {
  std::string text;
  int code = 0;
};

// The answer to one script on the chosen PC, or nothing when the script is none of the analysis'.
std::optional<ScriptAnswer> analysis_answer(const std::string& pc, const std::string& script);
