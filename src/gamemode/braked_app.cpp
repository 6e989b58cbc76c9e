#include "gamemode/braked_app.h"

#include "base/json_lookup.h"

namespace vq::gamemode {

base::Json braked_app_json(const BrakedApp& app) {
  return base::Json{{"pid", app.pid},
                    {"prio", app.prio},
                    {"name", app.name},
                    {"create", app.create},
                    {"ecores", app.ecores}};
}

std::optional<BrakedApp> braked_app_from(const base::Json& value) {
  const auto pid = base::json_uint(base::json_member(value, "pid"));
  const auto prio = base::json_uint(base::json_member(value, "prio"));
  const auto create = base::json_int(base::json_member(value, "create"));
  if (!pid || *pid == 0 || *pid > UINT32_MAX || !prio || *prio > UINT32_MAX || !create) return std::nullopt;
  BrakedApp app;
  app.pid = static_cast<std::uint32_t>(*pid);
  app.prio = static_cast<std::uint32_t>(*prio);
  app.create = *create;
  app.name = std::string(base::json_text(base::json_member(value, "name")).value_or(""));
  app.ecores = base::json_bool(base::json_member(value, "ecores")).value_or(false);
  return app;
}

std::vector<BrakedApp> braked_apps_from(const base::Json& file) {
  std::vector<BrakedApp> apps;
  if (!file.is_array()) return apps;
  for (const auto& entry : file)
    if (auto app = braked_app_from(entry)) apps.push_back(std::move(*app));
  return apps;
}

base::Json braked_apps_json(const std::vector<BrakedApp>& apps) {
  base::Json out = base::Json::array();
  for (const auto& app : apps) out.push_back(braked_app_json(app));
  return out;
}

}  // namespace vq::gamemode
