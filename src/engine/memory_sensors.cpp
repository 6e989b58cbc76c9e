#include "engine/memory_sensors.h"

#include <cmath>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "base/unicode.h"

namespace vq::engine {
namespace {

base::Json info_member(const base::Json& info, std::string_view key) {
  const base::Json* value = base::json_member(info, key);
  return value != nullptr ? *value : base::Json();
}

}  // namespace

std::uint64_t process_memory_bytes(const core::ProcInfo& process) {
  return process.private_bytes != 0 ? process.private_bytes : process.working_set;
}

base::Json ram_block(const std::optional<sys::PhysicalMemory>& memory,
                     std::optional<std::uint64_t> game_bytes) {
  std::uint64_t total = 0;
  std::uint64_t used = 0;
  if (memory) {
    total = memory->total;
    used = memory->total > memory->available ? memory->total - memory->available : 0;
  }
  const double pct =
      total == 0
          ? 0.0
          : base::round_half_away(static_cast<double>(used) * 100.0 / static_cast<double>(total) * 10.0) /
                10.0;
  base::Json ram = base::Json::object();
  ram["used"] = used;
  ram["total"] = total;
  ram["pct"] = pct;
  if (game_bytes) ram["game"] = *game_bytes;
  return ram;
}

const core::ProcInfo* find_process(std::span<const core::ProcInfo> list, std::uint32_t pid) {
  for (const core::ProcInfo& process : list) {
    if (process.pid == pid) return &process;
  }
  return nullptr;
}

base::Json full_game_block(const std::optional<CaptureTarget>& game, const core::ProcInfo* process,
                           const std::unordered_map<std::uint32_t, double>& cpu, double now) {
  if (!game || process == nullptr) return base::Json{{"running", false}};
  const auto reading = cpu.find(game->pid);
  base::Json block = base::Json::object();
  block["running"] = true;
  block["name"] = game->exe;
  block["pid"] = game->pid;
  block["title"] = info_member(game->info, "title");
  block["main"] = info_member(game->info, "main");
  block["path"] = game->path ? base::Json(*game->path) : base::Json();
  block["cpu"] = reading != cpu.end() ? base::json_number(reading->second) : base::Json(0);
  block["threads"] = process->thread_count;
  block["uptime"] = base::json_number(now - game->detected_at);
  block["no_fps"] = base::ascii_lower(game->exe) == "bf6.exe";
  return block;
}

}  // namespace vq::engine
