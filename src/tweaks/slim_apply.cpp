/*
 * Switches items off or puts them back through services, scheduled tasks and the registry, and
 * keeps for an item the state it had before its first switch-off. A request becomes a list of id
 * and target pairs; slim_apply_item takes them one at a time and chooses the change by the item's
 * kind. It works on a copy of the backup and denied lists, taken from the shared document and
 * written back while change_lock is held. The backup is saved and the history record added before
 * the change, so an interrupted change can still be undone.
 */
#include "tweaks/slim_apply.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "base/json_lookup.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "core/child_process.h"
#include "core/own_process.h"
#include "core/registry.h"
#include "history/history_store.h"
#include "tweaks/hex_bytes.h"
#include "tweaks/service_control.h"
#include "tweaks/slim_status.h"

namespace vq::tweaks {
namespace {

// Limits one schtasks run and one request to start a service, both of which happen while
// change_lock is held.
constexpr std::uint64_t kScLimitSecs = 20;
constexpr std::size_t kTaskErrorCharacters = 160;
// A startup id is a prefix, a hive, an approval subkey and a value name, joined by colons.
constexpr std::size_t kRunIdParts = 4;

constexpr std::string_view kInfoOnly = "Solo informativo: hazlo a mano en Configuración de Windows.";
constexpr std::string_view kServiceRefused = "Windows no permitió cambiar el inicio del servicio.";
constexpr std::string_view kServicesUnread =
    "No se pudieron leer los servicios ni las tareas de Windows, así que no se tocaron: vuelve a leer "
    "Windows ligero e inténtalo de nuevo.";
constexpr std::string_view kNotListed =
    "Windows no mostró este elemento esta vez, así que no se cambió: vuelve a leer Windows ligero.";
constexpr std::string_view kWayBackNotSaved = "No se pudo guardar cómo deshacerlo, así que no se cambió.";

// The tweak state's two lists as one item's work sees them.
struct ItemBook {
  // A JSON object keyed by item id. An entry's shape follows the item's kind: start, delayed and
  // running for a service, enabled for a task, old for a startup entry, and a list of registry
  // values for a privacy tweak.
  base::Json backup;
  // Registry values Windows refused, in the form setting_text gives them.
  std::vector<std::string> denied;

  const base::Json* entry(const std::string& id) const { return base::json_member(backup, id); }
  bool has(const std::string& id) const { return backup.contains(id); }
};

// The text identifies a value in the denied list, so a refusal and a later success must build it
// the same way, or the success could not remove the refusal.
std::string setting_text(std::string_view hive, std::string_view path, std::string_view value) {
  return fmt::format("{}\\{}\\{}", hive, path, value);
}

// Reads a flag kept either as a boolean or as an integer: true and 1 both count as set, while a
// null pointer and 0 do not.
bool truthy_number(const base::Json* value) {
  if (value == nullptr) return false;
  if (value->is_boolean()) return value->get<bool>();
  const auto number = base::json_int(value);
  return number && *number != 0;
}

// The start type and the delayed flag are read from Windows at this moment, but running comes from
// the status item. A start type that could not be read is kept as null, so that apply_service uses
// its default instead of a made-up number.
void hold_service_backup(ItemBook& book, const base::Json& item, const std::string& id) {
  const ServiceStart start = read_service_start(base::json_get_text(item, "tech"));
  const base::Json* running = base::json_member(item, "running");
  book.backup[id] = base::Json{{"start", start.readable ? base::Json(start.type) : base::Json(nullptr)},
                               {"delayed", start.delayed},
                               {"running", running ? *running : base::Json(nullptr)}};
}

// Kind svc is switched off by disabling the service; a service of another kind only goes to
// manual, so programs can still start it on demand. Putting back prefers the start type in the
// backup.
base::Result<void> apply_service(ItemBook& book, const base::Json& item, const std::string& id, bool off,
                                 bool& left_running) {
  const std::string name = base::json_get_text(item, "tech");
  const bool windows_service = base::json_get_text(item, "kind") == "svc";
  if (off) {
    if (!set_service_start(name, windows_service ? kStartDisabled : kStartManual, false)) {
      return base::failure(std::string(kServiceRefused));
    }
    // Another program's service is only kept from starting with Windows: one running now goes on.
    if (windows_service ? !stop_service_and_wait(name) : base::json_get_bool(item, "running", false))
      left_running = true;
    return {};
  }
  const base::Json* entry = book.entry(id);
  const auto start = base::json_uint(base::json_member(entry, "start"));
  bool accepted = false;
  if (start) {
    accepted = set_service_start(name, static_cast<std::int64_t>(*start),
                                 truthy_number(base::json_member(entry, "delayed")));
    // Started only if it was running when the backup was made, so an automatic service that stood
    // stopped is not started now.
    if (base::json_bool(base::json_member(entry, "running")).value_or(false))
      start_service(name, kScLimitSecs);
  } else {
    // With no recorded start type, a Windows service goes to manual and another program's to
    // automatic. Nothing tells whether it was running, so a start is requested in both cases.
    accepted = set_service_start(name, windows_service ? kStartManual : kStartAuto, false);
    start_service(name, kScLimitSecs);
  }
  if (!accepted) return base::failure(std::string(kServiceRefused));
  return {};
}

base::Result<void> apply_task(ItemBook& book, const base::Json& item, const std::string& id, bool off) {
  const std::string path = base::json_get_text(item, "tech");
  // Putting back means the earlier state, not always enabled: a backup with enabled false gives
  // /Disable again. Without a backup the empty optional does not equal false, so /Enable stands.
  std::string change = "/Enable";
  if (off) {
    change = "/Disable";
  } else if (base::json_bool(base::json_member(book.entry(id), "enabled")) == false) {
    change = "/Disable";
  }
  const core::CmdOutput run = core::run_program("schtasks", {"/Change", "/TN", path, change}, kScLimitSecs);
  if (run.code == 0) return {};
  return base::failure(
      std::string(base::utf8_prefix(base::trim_white_space(run.text), kTaskErrorCharacters)));
}

// Puts back each value as the backup holds it: written when it existed, deleted when it did not.
base::Result<void> restore_registry(const base::Json& entries) {
  std::vector<std::string> refused;
  for (const base::Json& entry : entries) {
    const std::string hive = base::json_get_text(entry, "h");
    const std::string path = base::json_get_text(entry, "p");
    const std::string value = base::json_get_text(entry, "n");
    // old holds the value and its type for a value that existed, and null for one that did not.
    const base::Json* old = base::json_array(base::json_member(entry, "old"));
    std::optional<core::RegValue> data;
    if (old != nullptr && !old->empty()) {
      const std::uint32_t type =
          static_cast<std::uint32_t>(base::json_uint(base::json_element(*old, 1)).value_or(core::kRegDword));
      data = core::json_to_reg_value((*old)[0], type);
    }
    if (!data) {
      core::reg_delete_value(hive, path, value);
      continue;
    }
    if (const auto error = core::reg_write_value(hive, path, value, *data)) {
      // A refusal does not end the loop: the other values are still restored, and the error names
      // each refused one.
      refused.push_back(
          fmt::format("{} ({})", setting_text(hive, path, value), core::reg_error_text(*error)));
    }
  }
  if (refused.empty()) return {};
  return base::failure(fmt::format("Windows no permitió restaurar {}", fmt::join(refused, ", ")));
}

// Builds entries in the shape restore_registry reads, with old as null. Putting back a tweak that
// has no backup therefore deletes its values and leaves Windows to its defaults.
base::Json unbacked_registry(const PrivacyTweak& tweak) {
  base::Json entries = base::Json::array();
  for (const RegSetting& setting : tweak.settings) {
    entries.push_back(
        base::Json{{"h", setting.hive}, {"p", setting.path}, {"n", setting.value}, {"old", nullptr}});
  }
  return entries;
}

base::Result<void> apply_privacy(ItemBook& book, const std::string& id, bool off) {
  // The key is what follows the first colon: in reg:adid the colon is at 3, so the text from 4 on
  // is adid. Without a colon, npos + 1 wraps to 0 and the whole id is the key.
  const std::string key = id.substr(std::min(id.size(), id.find(':') + 1));
  const PrivacyTweak* tweak = find_privacy_tweak(key);
  if (tweak == nullptr) return base::failure("desconocido");
  if (off) {
    return reg_tweak_apply(key, tweak->settings, book.denied, core::has_admin_rights());
  }
  const base::Json* entry = base::json_array(book.entry(id));
  return restore_registry(entry ? *entry : unbacked_registry(*tweak));
}

// Splits at the first three colons only, so the value name may hold colons: run:HKCU:Run:a:b gives
// run, HKCU, Run and a:b. Too few colons give fewer than four parts, which the callers check.
std::vector<std::string> split_run_id(const std::string& id) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (parts.size() + 1 < kRunIdParts) {
    const std::size_t colon = id.find(':', from);
    if (colon == std::string::npos) break;
    parts.push_back(id.substr(from, colon - from));
    from = colon + 1;
  }
  parts.push_back(id.substr(from));
  return parts;
}

base::Result<void> apply_startup(ItemBook& book, const std::string& id, bool off) {
  const std::vector<std::string> parts = split_run_id(id);
  if (parts.size() < kRunIdParts) return base::failure("id");
  const std::string& hive = parts[1];
  const std::string key = std::string(kStartupApprovedPath) + "\\" + parts[2];
  const std::string& value = parts[3];
  std::vector<std::uint8_t> bytes;
  if (off) {
    // The program's own Run entry or shortcut is left alone; only its approval value changes, with
    // the time of the switch-off inside.
    const auto disabled = startup_approved_value(false, filetime_now());
    bytes.assign(disabled.begin(), disabled.end());
  } else {
    const base::Json* entry = book.entry(id);
    // The old bytes go back unchanged. When the backup yields none, the enabled form is written
    // instead of leaving the entry switched off.
    bytes = hex_bytes(entry ? base::json_get_text(*entry, "old") : std::string());
    if (bytes.empty()) {
      const auto enabled = startup_approved_value(true, 0);
      bytes.assign(enabled.begin(), enabled.end());
    }
  }
  if (const auto error = core::reg_write_value(hive, key, value, core::RegBinary{bytes})) {
    return base::failure(core::reg_error_text(*error));
  }
  return {};
}

// The two lists as the document holds them now; a list missing or of another kind starts empty.
ItemBook read_book(SlimState& state) {
  auto doc = state.doc.lock();
  if (!doc->contains("backup") || !(*doc)["backup"].is_object()) (*doc)["backup"] = base::Json::object();
  if (!doc->contains("denied") || !(*doc)["denied"].is_array()) (*doc)["denied"] = base::Json::array();
  // A copy, so the document's lock is held only in this function and not during the slow work that
  // follows.
  ItemBook book{(*doc)["backup"], {}};
  for (const base::Json& text : (*doc)["denied"]) {
    if (text.is_string()) book.denied.push_back(text.get<std::string>());
  }
  return book;
}

// Replaces both lists whole, so additions made to them since read_book would be lost.
// slim_apply_item holds change_lock across both calls to keep its changes from overlapping.
void write_book(SlimState& state, const ItemBook& book) {
  base::Json denied = base::Json::array();
  for (const std::string& text : book.denied) denied.push_back(text);
  auto doc = state.doc.lock();
  (*doc)["backup"] = book.backup;
  (*doc)["denied"] = std::move(denied);
}

std::string_view preset_title(std::string_view preset) {
  if (preset == "maximo") return "Windows ligero · Máximo";
  if (preset == "restaurar") return "Windows ligero · Restaurar todo";
  if (preset == "recomendado") return "Windows ligero · Recomendado";
  return "Windows ligero";
}

}  // namespace

// Counts in 100 ns steps as a FILETIME does: one second after the Unix epoch gives
// 116444736000000000 + 10000000 = 116444736010000000.
std::uint64_t filetime_now() {
  // 100 ns intervals between 1601-01-01 and 1970-01-01.
  constexpr std::uint64_t kUnixEpochAsFiletime = 116444736000000000ULL;
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochAsFiletime +
         static_cast<std::uint64_t>(
             std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() / 100);
}

std::array<std::uint8_t, 12> startup_approved_value(bool enabled, std::uint64_t filetime) {
  std::array<std::uint8_t, 12> bytes{};
  if (enabled) {
    bytes[0] = 0x02;
    return bytes;
  }
  bytes[0] = 0x03;
  // The time is stored lowest byte first from index 4: 0x0102 puts 02 in bytes[4] and 01 in
  // bytes[5]. Bytes 1 to 3 stay zero.
  for (int i = 0; i < 8; ++i) bytes[4 + i] = static_cast<std::uint8_t>(filetime >> (8 * i));
  return bytes;
}

base::Result<void> reg_tweak_apply(std::string_view key, const std::vector<RegSetting>& settings,
                                   std::vector<std::string>& denied, bool elevated) {
  std::size_t written = 0;
  bool machine_refused = false;
  // A refusal does not stop the run. With one value of three written, the tweak counts as applied
  // and the refused ones are left in denied, apart from machine values refused for lack of rights.
  for (const RegSetting& setting : settings) {
    const std::string text = setting_text(setting.hive, setting.path, setting.value);
    const auto error =
        core::reg_write_value(setting.hive, setting.path, setting.value, core::RegDword{setting.target});
    if (!error) {
      ++written;
      std::erase(denied, text);
      continue;
    }
    const bool machine = setting.hive == "HKLM";
    machine_refused = machine_refused || machine;
    // Without administrator rights a machine value is refused for that alone; it is not Windows
    // protecting it, and a later run with rights must still see it as not applied.
    if (!elevated && machine) continue;
    if (std::find(denied.begin(), denied.end(), text) == denied.end()) denied.push_back(text);
  }
  if (written > 0 || settings.empty() || written == settings.size()) return {};
  // Missing rights are named as the cause only when a machine value was among those refused; a
  // refused user value alone is put down to Windows protecting it.
  const std::string_view cause = !elevated && machine_refused
                                     ? "VQ Control no está abierta como administrador"
                                     : "Windows protege esa configuración en esta PC";
  std::string ending = ".";
  if (key == "widgets")
    ending = "; apágalo a mano en Configuración › Personalización › Barra de tareas › Widgets.";
  if (key == "copilot")
    ending = "; apágalo a mano en Configuración › Personalización › Barra de tareas › Copilot.";
  return base::failure(std::string(cause) + ending);
}

// What an item is switched off from, kept the first time: the way back for its "on".
void hold_backup(ItemBook& book, const base::Json& item, const std::string& id, const std::string& kind) {
  // An entry stays even after the item is put back. Taking a new one while the item is off would
  // record the off state as the way back.
  if (book.has(id)) return;
  if (kind == "svc" || kind == "svc3") {
    hold_service_backup(book, item, id);
  } else if (kind == "task") {
    book.backup[id] = base::Json{{"enabled", base::json_get_text(item, "state") == "on"}};
  } else if (kind == "reg") {
    const PrivacyTweak* tweak = find_privacy_tweak(id.substr(std::min(id.size(), id.find(':') + 1)));
    if (tweak != nullptr) book.backup[id] = reg_backup_entries(tweak->settings);
  } else if (kind == "run") {
    const std::vector<std::string> parts = split_run_id(id);
    // apply_startup turns down the same short id, so no startup value changes without a backup.
    if (parts.size() < kRunIdParts) return;
    const std::string key = std::string(kStartupApprovedPath) + "\\" + parts[2];
    const std::optional<core::RegValue> now = core::reg_read_value(parts[1], key, parts[3]);
    // Only binary data can be put back as bytes; a missing value or one of another type is
    // recorded as null.
    const auto* binary = now ? std::get_if<core::RegBinary>(&*now) : nullptr;
    book.backup[id] = base::Json{{"old", binary ? base::Json(hex_text(binary->bytes)) : base::Json(nullptr)}};
  }
}

base::Result<void> slim_apply_item(SlimState& state, const base::Json& item, std::string_view target,
                                   bool* left_running) {
  const std::string id = base::json_get_text(item, "id");
  const std::string kind = base::json_get_text(item, "kind");
  const bool off = target == "off";
  const bool info_only = base::json_get_text(item, "level") == "info";
  // Only this item's change writes the two lists, so they are read once and written back once, and
  // the document stays free meanwhile: the tick reads the pause settings from it every second
  // while a game runs, and one sc.exe call may take 20 s.
  const std::lock_guard one_change(state.change_lock);
  ItemBook book = read_book(state);
  if (off && !info_only && !book.has(id)) {
    hold_backup(book, item, id, kind);
    // The way back is on disk before anything changes, so a program ended during the change keeps it;
    // a change whose way back the disk does not take is not made.
    write_book(state, book);
    if (slim_state_save(state)) return base::failure(std::string(kWayBackNotSaved));
  }
  base::Result<void> result;
  if (info_only) {
    result = base::failure(std::string(kInfoOnly));
  } else if (kind == "svc" || kind == "svc3") {
    bool running = false;
    result = apply_service(book, item, id, off, running);
    // The caller's flag is set but never cleared here, so one flag can gather the outcome of
    // several items.
    if (running && result.ok() && left_running != nullptr) *left_running = true;
  } else if (kind == "task") {
    result = apply_task(book, item, id, off);
  } else if (kind == "reg") {
    result = apply_privacy(book, id, off);
  } else if (kind == "run") {
    result = apply_startup(book, id, off);
  }
  // Written back after a failure too, since reg_tweak_apply may have added refusals to the denied
  // list.
  write_book(state, book);
  return result;
}

ApplyOutcome slim_apply_items(SlimState& state, const std::map<std::string, base::Json>& items_by_id,
                              const std::vector<ApplyPair>& pairs) {
  ApplyOutcome outcome;
  for (const auto& [id, target] : pairs) {
    const auto found = items_by_id.find(id);
    // Passed over without an error here; api_slim_apply reports the unlisted ids of a set request.
    if (found == items_by_id.end()) continue;
    const base::Json& item = found->second;
    // Guards switching off only: a vital item can still be put back.
    if (target == "off" && base::json_get_text(item, "level") == "vital") continue;
    const std::string before = base::json_get_text(item, "state");
    const std::string name = base::json_get_text(item, "name");
    // An item already in the target state is applied again, but leaves no record or label in the
    // history.
    const bool changes = before != target;
    const base::Json record{{"k", "slim"}, {"id", id}, {"name", name}, {"before", before}};
    // Recorded before the change and taken back when it fails: the point on disk always covers it.
    if (changes) history::history_add_item(record);
    const base::Result<void> applied = slim_apply_item(state, item, target, &outcome.left_running);
    if (!applied) {
      if (changes) history::history_retract_item(record);
      outcome.errors.push_back(name + ": " + applied.error());
      continue;
    }
    outcome.done.push_back(name);
    if (changes) history::history_add_label(name + ": " + (target == "off" ? "desactivado" : "activado"));
  }
  return outcome;
}

base::Json api_slim_apply(SlimState& state, const base::Json& body, bool game_running) {
  // A build another request runs is waited for: applying nothing and answering success would
  // tell the user that a preset was applied when it was not.
  const base::Json status = slim_status_waiting(state, false, game_running);
  std::map<std::string, base::Json> items_by_id;
  for (const base::Json& item : base::json_get_array(status, "items"))
    items_by_id[base::json_get_text(item, "id")] = item;
  const base::Json& uses = base::json_get_object(status, "uses");

  std::vector<ApplyPair> pairs;
  std::string_view title = "Windows ligero";
  std::string preset;
  // A preset wins when the body holds both preset and set.
  if (const auto chosen = base::json_text(base::json_member(body, "preset"))) {
    preset = std::string(*chosen);
    pairs = slim_preset_plan(base::json_get_array(status, "items"), preset, uses);
    title = preset_title(preset);
  } else if (const base::Json* set = base::json_object(base::json_member(body, "set"))) {
    for (const auto& [id, value] : set->items()) {
      // Values other than the texts on and off are ignored.
      if (value == "on" || value == "off") pairs.emplace_back(id, value.get<std::string>());
    }
  }
  // A switch the status does not list (Windows did not list it this time) cannot be made: said, so
  // that the reply does not read as done.
  std::size_t not_listed = 0;
  if (preset.empty()) {
    for (const ApplyPair& pair : pairs) not_listed += items_by_id.contains(pair.first) ? 0 : 1;
  }

  ApplyOutcome outcome;
  {
    const ActionUnderWay applying(state.applying);
    history::history_begin(title, "windows");
    outcome = slim_apply_items(state, items_by_id, pairs);
    history::history_commit();
    slim_state_save(state);
    // Comes before the status is asked for again, or the reply could show the items as they were
    // before the changes.
    forget_slim_status(state);
  }

  for (std::size_t i = 0; i < not_listed; ++i) outcome.errors.emplace_back(kNotListed);
  base::Json reply = slim_status_waiting(state, true, game_running);
  reply["ok"] = outcome.errors.empty();
  reply["done"] = outcome.done;
  reply["errors"] = outcome.errors;
  // Only a count of one takes the singular, so zero gives the plural too. Three changes and one
  // error read "3 cambios aplicados. 1 no se pudo."
  std::string msg = outcome.done.size() == 1 ? std::string("1 cambio aplicado.")
                                             : fmt::format("{} cambios aplicados.", outcome.done.size());
  if (outcome.errors.size() == 1) msg += " 1 no se pudo.";
  if (outcome.errors.size() > 1) msg += fmt::format(" {} no se pudieron.", outcome.errors.size());
  if (outcome.left_running) msg += " Algunos servicios terminan de detenerse al reiniciar.";
  // Without the snapshot a preset reaches no service or task: the reply must not read as all done.
  if (!preset.empty() && base::json_bool(base::json_member(status, "services_read")) == false) {
    reply["ok"] = false;
    msg += std::string(" ") + std::string(kServicesUnread);
  }
  reply["msg"] = msg;
  return reply;
}

}  // namespace vq::tweaks
