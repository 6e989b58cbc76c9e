// One braked process as recorded in apps_frenadas.json before it is braked, so that a crash or a kill
// still leaves the way back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace vq::gamemode {

struct BrakedApp {
  std::uint32_t pid = 0;
  std::uint32_t prio = 0;  // the priority class it had
  std::string name;
  std::int64_t create = 0;  // creation time (FILETIME): with the pid, the process's identity
  bool ecores = false;      // moved to the efficiency cores
};

base::Json braked_app_json(const BrakedApp& app);
std::optional<BrakedApp> braked_app_from(const base::Json& value);

// The records of the file's array; entries that do not qualify are skipped.
std::vector<BrakedApp> braked_apps_from(const base::Json& file);
base::Json braked_apps_json(const std::vector<BrakedApp>& apps);

}  // namespace vq::gamemode
