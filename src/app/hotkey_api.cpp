#include "app/hotkey_api.h"

#include "app/body_values.h"
#include "base/json_lookup.h"
#include "base/unicode.h"
#include "core/hotkeys.h"

namespace vq::app {
namespace {

constexpr std::string_view kNotSaved = "No se pudieron guardar los ajustes.";

void store_outcome(common::Backend& backend, const core::HotkeyResult& result) {
  *backend.hotkey_result.lock() = common::HotkeyOutcome{result.ok, result.message};
}

base::Json resume(common::Backend& backend, const core::HotkeySlot& slot, const base::Json& config) {
  const std::string text = record_hotkey_text(*backend.live, config);
  core::HotkeyResult result{true, ""};
  if (!text.empty()) result = core::hotkey_set(slot, text);
  store_outcome(backend, result);
  base::Json reply = base::Json::object();
  reply["ok"] = result.ok;
  reply["msg"] = result.message;
  return reply;
}

// A change is remembered in the preferences; an explicit F11 also in `hk_f11_ok`, so that the
// start-up rule that moves F11 away leaves it alone. Whether it reached the disk.
bool remember_combination(common::LiveView& view, const std::string& current) {
  {
    const auto preferences = view.preferences.lock();
    if (!preferences->is_object()) *preferences = base::Json::object();
    (*preferences)["record_hotkey"] = current;
    (*preferences)["hk_f11_ok"] = current.size() == 3 && base::ascii_iequals(current, "f11");
  }
  return !common::save_settings(view);
}

base::Json change(common::Backend& backend, const core::HotkeySlot& slot, const base::Json& body,
                  const base::Json& config) {
  const std::string wanted(base::trim_white_space(body_text(body, "hotkey")));
  const core::HotkeyResult result = core::hotkey_set(slot, wanted);
  bool saved = true;
  // What is told as the working key is the one in force: after a refusal, the one before registered
  // again (none when there was none), not the combination the system refused.
  core::HotkeyResult in_force = result;
  if (result.ok) {
    saved = remember_combination(*backend.live, core::hotkey_current(slot).value_or(""));
  } else if (const std::string previous = record_hotkey_text(*backend.live, config); !previous.empty()) {
    in_force = core::hotkey_set(slot, previous);
  } else {
    in_force = core::HotkeyResult{true, ""};
  }
  store_outcome(backend, in_force);
  // A combination in force now but forgotten at the next start is not told as done.
  base::Json reply = base::Json::object();
  reply["ok"] = result.ok && saved;
  reply["msg"] = saved ? result.message : std::string(kNotSaved);
  const auto current = core::hotkey_current(slot);
  reply["hotkey"] = current ? base::Json(*current) : base::Json(nullptr);
  return reply;
}

}  // namespace

std::string record_hotkey_text(common::LiveView& view, const base::Json& config) {
  const auto preferences = view.preferences.lock();
  const base::Json* value = base::json_member(*preferences, "record_hotkey");
  if (value == nullptr) value = base::json_member(config, "record_hotkey");
  return std::string(base::json_text(value).value_or(""));
}

base::Json api_hotkey(common::Backend& backend, const base::Json& body) {
  const core::HotkeySlot slot = backend.record_hotkey.get();
  if (!slot) return base::Json{{"ok", false}};
  const base::Json config = backend.config.snapshot();
  const std::string action = body_text(body, "action");
  if (action == "resume") return resume(backend, slot, config);
  if (action == "pause") {
    core::hotkey_stop(slot);
    return base::Json{{"ok", true}};
  }
  return change(backend, slot, body, config);
}

}  // namespace vq::app
