// The sections of the report page, each appended to the page in turn.
#pragma once

#include <string>

#include "base/json.h"

namespace vq::report {

// What the header, the summary and the footer share.
struct PageFacts {
  bool english = false;
  std::string pc_name;
  std::string version;
  std::string report_time;
};

void append_hardware_section(std::string& out, const base::Json& report, const PageFacts& facts);
void append_audit_section(std::string& out, const base::Json& report, const PageFacts& facts);
void append_play_section(std::string& out, const base::Json& report, const PageFacts& facts);
void append_tweaks_section(std::string& out, const base::Json& report, const PageFacts& facts);
void append_history_section(std::string& out, const base::Json& report, const PageFacts& facts);
void append_game_config_section(std::string& out, const base::Json& report, const PageFacts& facts);

// The badges of what game mode does to an application or a group of processes.
std::string app_action_badges(bool affinity, bool priority, bool close);

}  // namespace vq::report
