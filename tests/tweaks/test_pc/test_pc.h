// A small PC for the tweaks: services and tasks in the store of the sc and schtasks stand-ins,
// registry values, and a state file of its own; and the whole of it read back for comparison.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/json.h"

namespace vq::tweaks::test {

struct Service {
  std::string name;
  std::string display;
  std::string path;
  bool running = false;
  int start = 3;
  int delayed = -1;  // -1: no DelayedAutostart value
};

struct Task {
  std::string path;
  bool enabled = true;
};

// The stand-ins' store of this test program.
const std::filesystem::path& store_folder();

// Replaces the store and every service's registry values; empties refuse.txt, hold.txt and calls.log.
void set_up_pc(const std::vector<Service>& services, const std::vector<Task>& tasks);

// Names or task paths the stand-ins refuse to change.
void refuse(const std::vector<std::string>& names);

// Services whose changes sc.exe holds until they leave the list.
void hold(const std::vector<std::string>& names);

// The store, the services' start values, the privacy values and the start-up switches, as one value.
base::Json read_pc(const std::vector<Service>& services);

// The stand-ins' calls since set_up_pc, one a line.
std::vector<std::string> stand_in_calls();

// A fresh folder under the temporary folder.
std::filesystem::path fresh_folder(const std::string& name);

}  // namespace vq::tweaks::test
