#include "updater/update_action.h"

#include <chrono>
#include <string>
#include <thread>

#include "base/json_tree.h"
#include "common/job_start.h"
#include "updater/update_check.h"
#include "updater/update_install.h"
#include "updater/update_status.h"

namespace vq::updater {

using base::Json;

namespace {

constexpr std::string_view kNotSaved = "No se pudieron guardar los ajustes.";

// Long enough that the reply usually shows "checking".
constexpr auto kCheckStartWait = std::chrono::milliseconds(150);

bool install_under_way(std::string_view phase) {
  return phase == "downloading" || phase == "verifying" || phase == "installing";
}

Json set_automatic_check(const Json& body, UpdaterState& state) {
  const auto on_it = body.find("on");
  const bool on = on_it != body.end() && base::json_truthy(*on_it);
  if (state.view) {
    {
      auto preferences = state.view->preferences.lock();
      if (!preferences->is_object()) *preferences = Json::object();
      (*preferences)["update_check"] = on;
    }
    // A choice that would be forgotten at the next start is not told as made.
    if (common::save_settings(*state.view))
      return merge_reply(update_status(state), {{"ok", false}, {"msg", kNotSaved}});
  }
  return merge_reply(update_status(state), {{"msg2", on ? "Buscar actualizaciones al abrir: activado"
                                                        : "Buscar actualizaciones al abrir: desactivado"}});
}

Json start_check(const SharedUpdater& state) {
  if (!state->start_thread("buscar actualizaciones", [state] { update_check_thread(state); }))
    return merge_reply(update_status(*state), common::job_not_started());
  std::this_thread::sleep_for(kCheckStartWait);
  return update_status(*state);
}

Json dismiss_offer(UpdaterState& state) {
  {
    auto fields = state.fields.lock();
    const bool has_version = fields->latest.is_object() && fields->latest.contains("version");
    fields->dismissed = has_version ? fields->latest["version"] : Json(nullptr);
  }
  save_update_state(state);
  return update_status(state);
}

Json start_install(const SharedUpdater& state) {
  Json status = update_status(*state);
  if (status["can_install"] != true) {
    return merge_reply(
        std::move(status),
        {{"ok", false}, {"msg", "Esta versión no se puede instalar desde la app: descárgala del sitio."}});
  }
  {
    auto fields = state->fields.lock();
    if (install_under_way(fields->phase)) return merge_reply(std::move(status), {{"ok", true}});
    fields->phase = "downloading";
    fields->pct = 0;
    fields->msg = "Descargando…";
  }
  if (!state->start_thread("instalar actualización", [state] { install_update_thread(state); })) {
    set_update_phase(*state, "idle", 0, "");
    return merge_reply(update_status(*state), common::job_not_started());
  }
  return merge_reply(update_status(*state), {{"ok", true}});
}

}  // namespace

Json update_action(const Json& body, const SharedUpdater& state) {
  const auto action_it = body.is_object() ? body.find("action") : body.end();
  if (!body.is_object() || action_it == body.end() || !action_it->is_string()) return update_status(*state);
  const std::string& action = action_it->get_ref<const std::string&>();
  if (action == "auto") return set_automatic_check(body, *state);
  if (action == "check") return start_check(state);
  if (action == "dismiss") return dismiss_offer(*state);
  if (action == "install") return start_install(state);
  return update_status(*state);
}

}  // namespace vq::updater
